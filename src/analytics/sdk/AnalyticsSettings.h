#pragma once
// How the analytics and attribution layers are set up for a game: read from the project's
// settings file ProjectSettings/analytics.json, then overridden by the environment.
//
//   {
//     "collector_url": "https://collector.example.org/batch",  // none: events stay queued
//     "project_id": "my-game",
//     "batch_size": 50,                 // events per upload, 1 to 1000
//     "flush_interval_seconds": 15,     // longest wait before queued events are sent
//     "max_queued_events": 1000,        // queue bound; the oldest go first
//     "retry_initial_seconds": 5,       // back-off after the first failed upload, doubling
//     "retry_max_seconds": 300,         // up to this
//     "request_timeout_seconds": 30,
//     "attribution_url": "https://attribution.example.org/install",
//     "attribution_key": "<22 letters or digits>"
//   }
//
// Every member is optional. Environment variables, when set and not empty, win over the file:
//   LK_ANALYTICS_COLLECTOR_URL, LK_ANALYTICS_PROJECT_ID, LK_ATTRIBUTION_URL, LK_ATTRIBUTION_KEY
//
// The developer key is a secret and the addresses may carry one: describe() names what is set,
// never the values.

#include "engine/app/Application.h"
#include "engine/text/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumenkite::sdk {

struct AnalyticsSettings {
    std::string collectorUrl;
    std::string projectId;
    std::size_t batchSize = 50;
    double flushIntervalSeconds = 15;
    std::size_t maxQueuedEvents = 1000;
    double retryInitialSeconds = 5;
    double retryMaxSeconds = 300;
    double requestTimeoutSeconds = 30;
    std::string attributionUrl;
    std::string attributionKey;

    // Reads the settings file's text; an error names the member that is wrong.
    static lk::Result<AnalyticsSettings> parse(std::string_view json);

    // The settings of a project: its settings file when there is one (a bad file is reported and
    // ignored), then the environment. An empty folder reads the environment only.
    static AnalyticsSettings
    load(const std::filesystem::path& projectFolder,
         const lk::app::EnvironmentLookup& env = lk::app::processEnvironment());

    // Applies the environment overrides.
    void applyEnvironment(const lk::app::EnvironmentLookup& env);

    // For the log: which parts are configured, with the collector's host only.
    std::string describe() const;
};

inline constexpr const char* kAnalyticsSettingsFile = "ProjectSettings/analytics.json";

// "scheme://host[:port]" of an http(s) URL, without user information, path or query; empty when
// the text is not an http(s) URL.
std::string urlOrigin(std::string_view url);

} // namespace lumenkite::sdk
