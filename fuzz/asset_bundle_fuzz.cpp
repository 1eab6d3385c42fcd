// Asset bundles: any bytes, opened as a bundle, must be refused or opened without a crash or a
// hang; every asset an opened bundle lists is then loaded (as whatever kind its path names),
// and the bundle unloaded with its assets.

#include "engine/assets/Asset.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/serialize/EngineClasses.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class FuzzRecord : public lk::Asset {
    LK_CLASS(FuzzRecord, lk::Asset)
public:
    std::string label;
    std::vector<float> values;
    std::shared_ptr<lk::Asset> other;
    static void describe(lk::TypeBuilder<FuzzRecord>& t) {
        t.field("label", &FuzzRecord::label)
            .field("values", &FuzzRecord::values)
            .field("other", &FuzzRecord::other);
    }
};

lk::Player& setUp() {
    lk::log::setTerminalOutput(false);
    lk::registerEngineClasses();
    lk::ClassRegistry::instance().add<FuzzRecord>();
    static lk::Player player(std::make_unique<lk::SimulatedClock>(0.1));
    return player;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static lk::Player& player = setUp();
    (void)player;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<lk::AssetBundle> bundle = lk::AssetBundle::loadFromMemory(bytes, "fuzz");
    if (!bundle) {
        return 0;
    }
    std::vector<std::shared_ptr<lk::Asset>> taken;
    for (const std::string& name : bundle->allAssetNames()) {
        taken.push_back(bundle->loadAsset(name));
        (void)bundle->loadAsset(name); // the cached one
    }
    bundle->unload(true);
    for (const auto& asset : taken) {
        if (asset && !asset->isDestroying()) {
            __builtin_trap(); // unloading with its objects destroys every asset taken
        }
    }
    return 0;
}
