/*
 * Builds the settings in layers: member defaults, then the project's JSON file, then environment
 * variables. parse works on text alone and is all or nothing, while load adds the file access and
 * turns a failure into a warning, so its callers always get usable settings. urlOrigin reduces an
 * address to the part describe may show.
 */
#include "analytics/sdk/AnalyticsSettings.h"

#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

namespace lumenkite::sdk {

using nlohmann::json;

namespace {

// A missing member is no error and leaves `out` at its default. A member that is present but not
// text, null included, is an error.
lk::Result<void> readString(const json& doc, const char* key, std::string& out) {
    const auto it = doc.find(key);
    if (it == doc.end()) {
        return {};
    }
    if (!it->is_string()) {
        return lk::makeError(std::string("'") + key + "' is not a string");
    }
    out = it->get<std::string>();
    return {};
}

lk::Result<void> readSeconds(const json& doc, const char* key, double& out) {
    const auto it = doc.find(key);
    if (it == doc.end()) {
        return {};
    }
    // The type is tested first because get<double> throws on a value that is not a number. Whole
    // numbers pass as well as fractions; zero does not.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() <= 0) {
        return lk::makeError(std::string("'") + key + "' is not a positive number of seconds");
    }
    out = it->get<double>();
    return {};
}

lk::Result<void> readCount(const json& doc, const char* key, std::size_t limit, std::size_t& out) {
    const auto it = doc.find(key);
    if (it == doc.end()) {
        return {};
    }
    // The parser stores a whole number without a sign as unsigned, so 50 passes while -1 and 50.0
    // fail. The limit is compared in 64 bits, before the cast to size_t could cut the value.
    if (!it->is_number_unsigned() || it->get<std::uint64_t>() == 0 ||
        it->get<std::uint64_t>() > limit) {
        return lk::makeError(std::string("'") + key + "' is not a whole number from 1 to " +
                             std::to_string(limit));
    }
    out = static_cast<std::size_t>(it->get<std::uint64_t>());
    return {};
}

void overrideFrom(const lk::app::EnvironmentLookup& env, const char* name, std::string& out) {
    // An empty variable counts as unset, so the environment can replace a file's value but cannot
    // blank it.
    if (const char* value = env(name); value != nullptr && *value != '\0') {
        out = value;
    }
}

} // namespace

lk::Result<AnalyticsSettings> AnalyticsSettings::parse(std::string_view text) {
    // With exceptions off, bad text gives a discarded value instead of a throw, which the next
    // test turns into an error.
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        return lk::makeError("not valid JSON");
    }
    if (!doc.is_object()) {
        return lk::makeError("not a JSON object");
    }
    AnalyticsSettings s;
    // All the reads run while the list is built, before the first result is looked at. If several
    // members are wrong, the error reported is the first in list order, and the partly filled `s`
    // is dropped.
    for (const lk::Result<void>& step : {
             readString(doc, "collector_url", s.collectorUrl),
             readString(doc, "project_id", s.projectId),
             readCount(doc, "batch_size", 1000, s.batchSize),
             readSeconds(doc, "flush_interval_seconds", s.flushIntervalSeconds),
             readCount(doc, "max_queued_events", 1000000, s.maxQueuedEvents),
             readSeconds(doc, "retry_initial_seconds", s.retryInitialSeconds),
             readSeconds(doc, "retry_max_seconds", s.retryMaxSeconds),
             readSeconds(doc, "request_timeout_seconds", s.requestTimeoutSeconds),
             readString(doc, "attribution_url", s.attributionUrl),
             readString(doc, "attribution_key", s.attributionKey),
         }) {
        if (!step) {
            return lk::makeError(step.error());
        }
    }
    // This compares final values, defaults included: a file that sets only retry_initial_seconds
    // to 600 fails against the default maximum of 300.
    if (s.retryMaxSeconds < s.retryInitialSeconds) {
        return lk::makeError("'retry_max_seconds' is less than 'retry_initial_seconds'");
    }
    return s;
}

AnalyticsSettings AnalyticsSettings::load(const std::filesystem::path& projectFolder,
                                          const lk::app::EnvironmentLookup& env) {
    AnalyticsSettings settings;
    if (!projectFolder.empty()) {
        const std::filesystem::path file = projectFolder / kAnalyticsSettingsFile;
        std::error_code ec;
        // The error_code overload does not throw; a path that cannot be examined is treated like a
        // missing file.
        if (std::filesystem::exists(file, ec)) {
            const lk::Result<std::string> text = lk::fs::readFile(file);
            // A read failure is put into the same result type as a parse failure, so both end in
            // the one warning below.
            lk::Result<AnalyticsSettings> parsed =
                text ? parse(*text) : lk::Result<AnalyticsSettings>(lk::makeError(text.error()));
            if (parsed) {
                settings = std::move(*parsed);
            } else {
                lk::log::warning("analytics settings '{}' are ignored: {}", file.string(),
                                 parsed.error());
            }
        }
    }
    // This runs last so that the environment wins, and also when there is no folder or the file
    // was rejected.
    settings.applyEnvironment(env);
    return settings;
}

void AnalyticsSettings::applyEnvironment(const lk::app::EnvironmentLookup& env) {
    overrideFrom(env, "LK_ANALYTICS_COLLECTOR_URL", collectorUrl);
    overrideFrom(env, "LK_ANALYTICS_PROJECT_ID", projectId);
    overrideFrom(env, "LK_ATTRIBUTION_URL", attributionUrl);
    overrideFrom(env, "LK_ATTRIBUTION_KEY", attributionKey);
}

std::string AnalyticsSettings::describe() const {
    std::string out = collectorUrl.empty() ? std::string("no collector (events stay queued)")
                                           : "collector " + urlOrigin(collectorUrl) +
                                                 ", batches of " + std::to_string(batchSize);
    out += projectId.empty() ? ", no project id" : ", project id set";
    out += attributionUrl.empty() ? ", no attribution address" : ", attribution address set";
    out += attributionKey.empty() ? ", no attribution key" : ", attribution key set";
    return out;
}

std::string urlOrigin(std::string_view url) {
    std::string_view rest;
    std::string scheme;
    if (url.starts_with("http://")) {
        scheme = "http://";
    } else if (url.starts_with("https://")) {
        scheme = "https://";
    } else {
        return {};
    }
    rest = url.substr(scheme.size());
    // The authority is cut out before '@' is looked for, so an '@' in a path or query is not taken
    // for the end of user information. The last '@' counts, which also removes a password
    // containing one: "user:p@w@host:8443/batch" becomes "host:8443".
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (authority.empty()) {
        return {};
    }
    return scheme + std::string(authority);
}

} // namespace lumenkite::sdk
