#pragma once
// The settings component of the start scene: which loader back-end the resource manager uses and
// how often it cleans up. Its values are set on the component in the scene file.

#include "engine/object/Handle.h"
#include "engine/reflect/EnumNames.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumenkite {

enum class ResLoaderType : std::int32_t {
    Editor = 0,
    Rescources = 1,
    Assetbundle = 2,
    Addressable = 3
};

LK_ENUM_NAMES(ResLoaderType, {"Editor", ResLoaderType::Editor},
              {"Rescources", ResLoaderType::Rescources},
              {"Assetbundle", ResLoaderType::Assetbundle},
              {"Addressable", ResLoaderType::Addressable})

class ProjectSetting : public lk::Behaviour {
    LK_CLASS(ProjectSetting, lk::Behaviour)
public:
    lumenkite::ResLoaderType ResLoaderType = lumenkite::ResLoaderType::Rescources;
    float mResCleanTimeDif = 1.0f;

    // The settings component of the running process, or null.
    static ProjectSetting* Instance() { return instance_.get(); }

    // When set, every settings component takes this loader type when it wakes, whatever its
    // scene file says (the host's --loader option).
    static inline std::optional<lumenkite::ResLoaderType> LoaderTypeOverride;

    // Registers itself and survives scene changes from the moment it is created.
    void awake() override;

    static void describe(lk::TypeBuilder<ProjectSetting>& t) {
        t.field("ResLoaderType", &ProjectSetting::ResLoaderType)
            .field("mResCleanTimeDif", &ProjectSetting::mResCleanTimeDif);
    }

private:
    static inline lk::Handle<ProjectSetting> instance_;
};

// "editor", "resources", "bundles", "addressable" (the host's option values, any letter case) or
// the type's own name ("Rescources", …); none for anything else.
std::optional<ResLoaderType> parseLoaderType(std::string_view name);

} // namespace lumenkite
