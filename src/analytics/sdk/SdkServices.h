#pragma once
// The process-wide analytics and attribution layers and their settings, made on first use.
//
// Defaults: the settings of the running application's project (AnalyticsSettings::load with
// Application::current()'s project folder, or the environment alone when there is none); the
// layers store their files under the per-user data folder in "analytics/" and "attribution/"
// (in memory only when no application is current). Main thread only.
//
// The set* functions replace a part (tests, embedders); null goes back to the default, made
// again on next use.

#include "analytics/sdk/AnalyticsSettings.h"
#include "analytics/sdk/Attribution.h"
#include "analytics/sdk/EventAnalytics.h"

#include <memory>
#include <optional>

namespace lumenkite::sdk {

const AnalyticsSettings& analyticsSettings();
EventAnalytics& eventAnalytics();
Attribution& attribution();

void setAnalyticsSettings(std::optional<AnalyticsSettings> settings);
void setEventAnalytics(std::shared_ptr<EventAnalytics> layer);
void setAttribution(std::shared_ptr<Attribution> layer);

} // namespace lumenkite::sdk
