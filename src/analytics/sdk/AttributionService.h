#pragma once
// The install-attribution layer: registers this install with the attribution service once.
//
// start() sends, when nothing is registered yet for this per-user data folder,
//   POST <attribution_url>   Content-Type: application/json   X-Developer-Key: <key>
//   {"app_id":"…","device_id":"…","platform":"desktop","installed_at":<ms since 1970 UTC>}
// and on a 2xx answer writes the marker file "install_registered" in its folder; later starts
// send nothing. Another answer, or none, is reported and the registration is tried again at the
// next start. The key goes in the header only — never in the address, a file or the log.
//
// A listener given to init() receives the answer: a JSON object of texts (other values are
// given as their JSON text) as conversion data, or the failure. App-open attribution comes from
// opening the app through a tracking link, which this host has no way to receive; those two
// callbacks are not called.
//
// Without a key, with a key that is not 22 letters or digits, or without an attribution address
// nothing is sent, and one warning per run says why.

#include "analytics/sdk/Attribution.h"

#include <filesystem>
#include <memory>
#include <string>

namespace lumenkite::sdk {

class AttributionService final : public Attribution,
                                 public std::enable_shared_from_this<AttributionService> {
public:
    // `folder`: where the marker lives (empty: no marker, so every run registers).
    static std::shared_ptr<AttributionService>
    create(std::string attributionUrl, std::string deviceId, std::filesystem::path folder);

    void setDebugLog(bool on) override { debugLog_ = on; }
    void init(const std::string& devKey, const std::string& appId,
              ConversionListener* listener) override;
    void start() override;

    bool registered() const;
    bool registering() const { return registering_; }

private:
    AttributionService(std::string attributionUrl, std::string deviceId,
                       std::filesystem::path folder);

    void debug(const std::string& text) const;
    void warnOnce(const std::string& text);
    void finish(long status, bool success, const std::string& failure, const std::string& body);

    std::string url_;
    std::string deviceId_;
    std::filesystem::path marker_;
    std::string devKey_;
    std::string appId_;
    ConversionListener* listener_ = nullptr;
    bool initialised_ = false;
    bool debugLog_ = false;
    bool warned_ = false;
    bool registering_ = false;
    bool registeredThisRun_ = false;
};

// A developer key has this form: 22 ASCII letters or digits.
bool isDeveloperKey(const std::string& key);

} // namespace lumenkite::sdk
