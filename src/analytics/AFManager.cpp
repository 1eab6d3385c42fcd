/*
 * Hands the attribution key, copied from the analytics settings when the component is made, to the
 * shared attribution layer once the scene starts.
 */
#include "analytics/AFManager.h"

#include "analytics/sdk/SdkServices.h"

namespace lumenkite {

AFManager::AFManager() : af_key(sdk::analyticsSettings().attributionKey) {}

void AFManager::start() {
    Init();
}

bool AFManager::Init() {
    sdk::Attribution& attribution = sdk::attribution();
    attribution.setDebugLog(false);
    // init has to come before start, because start refuses to register until init has run.
    attribution.init(af_key, app_id, nullptr);
    attribution.start();
    return true;
}

void AFManager::onConversionDataSuccess(const sdk::ConversionData& /*data*/) {}
void AFManager::onConversionDataFail(const std::string& /*error*/) {}
void AFManager::onAppOpenAttribution(const sdk::ConversionData& /*data*/) {}
void AFManager::onAppOpenAttributionFailure(const std::string& /*error*/) {}

} // namespace lumenkite
