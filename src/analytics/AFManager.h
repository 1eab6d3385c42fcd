#pragma once
// Placed in a scene to start install attribution: before its first frame it initialises and
// starts the attribution layer (sdk/Attribution.h) with the developer key and the application
// id. It is also the layer's receiver of conversion data, though it registers itself for none:
// each callback does nothing.
//
// The developer key is a setting ("attribution_key" in ProjectSettings/analytics.json or
// LK_ATTRIBUTION_KEY; sdk/AnalyticsSettings.h), read when the component is made. It is not a
// serialized field, so it never ends up in a scene file.

#include "analytics/sdk/Attribution.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace lumenkite {

class AFManager : public lk::Behaviour, public sdk::ConversionListener {
    LK_CLASS(AFManager, lk::Behaviour)
public:
    AFManager();

    static constexpr const char* app_id = "com.tallowpine.lumenkite";
    const std::string af_key;

    void start() override;
    bool Init();

    void onConversionDataSuccess(const sdk::ConversionData& data) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const sdk::ConversionData& data) override;
    void onAppOpenAttributionFailure(const std::string& error) override;
};

} // namespace lumenkite
