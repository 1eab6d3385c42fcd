#pragma once
// The settings component of the start scene: which loader back-end the resource manager uses and
// how often it cleans up. Its values are set on the component in the scene file.

#include "engine/object/Handle.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>

namespace lumenkite {

enum class ResLoaderType : std::int32_t {
    Editor = 0,
    Rescources = 1,
    Assetbundle = 2,
    Addressable = 3
};

class ProjectSetting : public lk::Behaviour {
    LK_CLASS(ProjectSetting, lk::Behaviour)
public:
    lumenkite::ResLoaderType ResLoaderType = lumenkite::ResLoaderType::Rescources;
    float mResCleanTimeDif = 1.0f;

    // The settings component of the running process, or null.
    static ProjectSetting* Instance() { return instance_.get(); }

    // Registers itself and survives scene changes from the moment it is created.
    void awake() override;

    static void describe(lk::TypeBuilder<ProjectSetting>& t) {
        t.field("ResLoaderType", &ProjectSetting::ResLoaderType)
            .field("mResCleanTimeDif", &ProjectSetting::mResCleanTimeDif);
    }

private:
    static inline lk::Handle<ProjectSetting> instance_;
};

} // namespace lumenkite
