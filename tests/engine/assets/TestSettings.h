#pragma once
// A stored record asset class for the asset tests, registered with ClassRegistry.

#include "engine/assets/Sprite.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/TypeOf.h"
#include "engine/serialize/EngineClasses.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lk::test {

class TestSettings : public Asset {
    LK_CLASS(TestSettings, Asset)
public:
    std::string title = "untitled";
    std::vector<std::int32_t> waves;
    float speed = 1.5f;
    std::shared_ptr<Sprite> icon;

    // Derived from the fields by onAfterLoad, as an index would be.
    int afterLoadCalls = 0;
    std::int32_t totalWaves = 0;

    void onAfterLoad() override {
        ++afterLoadCalls;
        totalWaves = 0;
        for (std::int32_t w : waves) {
            totalWaves += w;
        }
    }

    static void describe(TypeBuilder<TestSettings>& t) {
        t.field("title", &TestSettings::title)
            .field("waves", &TestSettings::waves)
            .field("speed", &TestSettings::speed)
            .field("icon", &TestSettings::icon);
    }
};

inline void registerTestAssetClasses() {
    registerEngineClasses();
    ClassRegistry::instance().add<TestSettings>();
}

inline std::string assetProject() {
    return std::string(LK_TEST_DATA_DIR) + "/asset_project";
}

} // namespace lk::test
