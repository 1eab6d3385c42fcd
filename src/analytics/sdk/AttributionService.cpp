/*
 * Registers the install with a single POST. init only stores its arguments; start goes through a
 * chain of preconditions, each of which can end the call without sending, and then sends the
 * request. Its completion leads to finish, which records success in memory and in the marker file
 * and tells the listener, if there is one. registering_ stays true from just before sending until
 * finish, so a second start in between does not send again.
 */
#include "analytics/sdk/AttributionService.h"

#include "analytics/sdk/AnalyticsSettings.h"
#include "analytics/sdk/DeviceIdentity.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/text/DateTime.h"
#include "engine/web/WebRequest.h"

#include <nlohmann/json.hpp>

namespace lumenkite::sdk {

using nlohmann::json;

bool isDeveloperKey(const std::string& key) {
    if (key.size() != 22) {
        return false;
    }
    for (char c : key) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) {
            return false;
        }
    }
    return true;
}

// The constructor is private, so make_shared could not reach it. Instances must be owned by a
// shared_ptr, because start relies on weak_from_this.
std::shared_ptr<AttributionService> AttributionService::create(std::string attributionUrl,
                                                               std::string deviceId,
                                                               std::filesystem::path folder) {
    return std::shared_ptr<AttributionService>(
        new AttributionService(std::move(attributionUrl), std::move(deviceId), std::move(folder)));
}

// An empty folder must give an empty marker path; joining it with the name would give a file
// relative to the working directory.
AttributionService::AttributionService(std::string attributionUrl, std::string deviceId,
                                       std::filesystem::path folder)
    : url_(std::move(attributionUrl)), deviceId_(std::move(deviceId)),
      marker_(folder.empty() ? std::filesystem::path() : folder / "install_registered") {}

void AttributionService::debug(const std::string& text) const {
    if (debugLog_) {
        lk::log::info("attribution: " + text);
    }
}

// One flag covers every reason, so after the first warning a later start that stops for a
// different reason logs nothing.
void AttributionService::warnOnce(const std::string& text) {
    if (!warned_) {
        warned_ = true;
        lk::log::warning("attribution: " + text);
    }
}

// Nothing is validated here; start judges the key. The log line says only whether there is a key.
void AttributionService::init(const std::string& devKey, const std::string& appId,
                              ConversionListener* listener) {
    devKey_ = devKey;
    appId_ = appId;
    listener_ = listener;
    initialised_ = true;
    debug("initialised for " + appId_ + (devKey_.empty() ? " without a key" : " with a key"));
}

bool AttributionService::registered() const {
    // The in-memory flag covers runs where the marker has no path or could not be written.
    return registeredThisRun_ || markerExists(marker_);
}

void AttributionService::start() {
    if (!initialised_) {
        warnOnce("started before init; the install is not registered");
        return;
    }
    if (devKey_.empty()) {
        warnOnce(std::string("no developer key is configured (\"attribution_key\" in ") +
                 kAnalyticsSettingsFile + " or LK_ATTRIBUTION_KEY); the install is not registered");
        return;
    }
    if (!isDeveloperKey(devKey_)) {
        warnOnce("the configured developer key is not 22 letters or digits; the install is not "
                 "registered");
        return;
    }
    if (registering_) {
        debug("registration already under way");
        return;
    }
    if (registered()) {
        debug("install already registered");
        return;
    }
    // urlOrigin serves as the validity test: it is empty for an unset address and for one that is
    // not http(s).
    if (urlOrigin(url_).empty()) {
        warnOnce(std::string("no attribution address is configured (\"attribution_url\" in ") +
                 kAnalyticsSettingsFile +
                 " or LK_ATTRIBUTION_URL, an http(s) URL); the install is not registered");
        return;
    }
    if (lk::Player::current() == nullptr) {
        warnOnce("no frame loop is running; the install is not registered");
        return;
    }
    const lk::app::Application* app = lk::app::Application::current();
    json body = json::object();
    body["app_id"] = appId_;
    body["device_id"] = deviceId_;
    body["platform"] = app != nullptr ? lk::app::toString(app->platform()) : "desktop";
    body["installed_at"] = lk::text::DateTime::utcNow().toUnixMilliseconds();
    // The replace handler substitutes invalid UTF-8; the default handler would make dump throw.
    auto request = lk::WebRequest::post(
        url_, body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
    request->setHeader("X-Developer-Key", devKey_);
    request->setTimeout(std::chrono::seconds(30));
    // The callback holds a weak pointer, so a pending request does not keep the service alive. If
    // the service is gone when the answer comes, no marker is written and a later run registers
    // again.
    std::weak_ptr<AttributionService> self = weak_from_this();
    request->onCompleted([self](lk::AsyncOperation& op) {
        const auto& r = static_cast<const lk::WebRequest&>(op);
        if (auto service = self.lock()) {
            // Both the transfer and the status must succeed: 204 counts as registered, 304 and 500
            // do not.
            const bool ok = r.result() == lk::WebResult::Success && r.responseCode() >= 200 &&
                            r.responseCode() < 300;
            service->finish(r.responseCode(), ok, r.error(), r.text());
        }
    });
    // Set before send, so that finish clears the flag after it was set, however soon the request
    // completes.
    registering_ = true;
    debug("registering the install");
    request->send();
}

void AttributionService::finish(long status, bool success, const std::string& failure,
                                const std::string& body) {
    // Cleared before any listener is called, so a listener may call start again from its callback.
    registering_ = false;
    if (!success) {
        // Status 0 means there was no HTTP status to report, so the request's own error text is
        // used; otherwise the reason reads like "status 503".
        const std::string why = status != 0 ? "status " + std::to_string(status) : failure;
        lk::log::warning("attribution: install registration failed ({}); it is tried again at "
                         "the next start",
                         why);
        if (listener_ != nullptr) {
            listener_->onConversionDataFail(why);
        }
        return;
    }
    // Success is recorded before the body is parsed. A 2xx answer that is not a JSON object still
    // counts as registered, though the listener is told of a failure.
    registeredThisRun_ = true;
    writeMarker(marker_, appId_ + "\n");
    debug("install registered");
    if (listener_ == nullptr) {
        return;
    }
    const json answer = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (answer.is_discarded() || !answer.is_object()) {
        listener_->onConversionDataFail("the answer is not a JSON object");
        return;
    }
    ConversionData data;
    for (const auto& [key, value] : answer.items()) {
        // Texts are copied without their JSON quotes; other values become JSON text, so 7 gives
        // "7" and true gives "true".
        data.emplace(key, value.is_string()
                              ? value.get<std::string>()
                              : value.dump(-1, ' ', false, json::error_handler_t::replace));
    }
    listener_->onConversionDataSuccess(data);
}

} // namespace lumenkite::sdk
