#pragma once
// The install-attribution layer as its callers see it, and the receiver of its results.
//
// The one implementation is AttributionService; tests put their own in its place through
// setAttribution() (SdkServices.h).

#include <map>
#include <string>

namespace lumenkite::sdk {

// What the attribution service answers about an install or an app open: names to texts.
using ConversionData = std::map<std::string, std::string>;

class ConversionListener {
public:
    virtual ~ConversionListener() = default;
    virtual void onConversionDataSuccess(const ConversionData& data) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const ConversionData& data) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

class Attribution {
public:
    virtual ~Attribution() = default;

    // Step-by-step info lines in the log (never the key).
    virtual void setDebugLog(bool on) = 0;
    // Remembers the developer key and application id; `listener` (may be null) receives the
    // results and must outlive the layer's work.
    virtual void init(const std::string& devKey, const std::string& appId,
                      ConversionListener* listener) = 0;
    // Registers the install with the attribution service, once per per-user data folder.
    virtual void start() = 0;
};

} // namespace lumenkite::sdk
