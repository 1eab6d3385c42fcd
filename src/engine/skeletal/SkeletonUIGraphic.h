#pragma once
// A skeleton drawn on a canvas, as a UI graphic: skeleton space is the UI rectangle's local
// space with its origin at the pivot (one unit a canvas unit). It plays, poses and swaps
// pictures like SkeletonAnimation, and is drawn in the canvas's order like any graphic; the
// graphic's colour tints it. It takes no pointer hits unless raycastTarget is set.

#include "engine/skeletal/SkeletonPlayer.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace lk {

class SkeletonUIGraphic : public Graphic {
    LK_CLASS(SkeletonUIGraphic, Graphic)
public:
    SkeletonUIGraphic() { raycastTarget = false; }

    std::shared_ptr<SkeletonData> skeletonData;
    std::string animationName;
    bool loop = true;
    float timeScale = 1;
    std::string skin;

    AnimationState& state() { return player_.state(skeletonData); }
    Skeleton* skeleton() { return player_.skeleton(skeletonData); }
    const Skeleton* skeleton() const { return const_cast<SkeletonUIGraphic*>(this)->skeleton(); }
    bool setSkin(const std::string& name);

    void awake() override;
    void update() override;

    static void describe(TypeBuilder<SkeletonUIGraphic>& t) {
        t.field("skeletonData", &SkeletonUIGraphic::skeletonData)
            .field("animationName", &SkeletonUIGraphic::animationName)
            .field("loop", &SkeletonUIGraphic::loop)
            .field("timeScale", &SkeletonUIGraphic::timeScale)
            .field("skin", &SkeletonUIGraphic::skin);
    }

protected:
    // The skeleton is drawn from its pose (SkeletonDraw.h), not from a mesh.
    void onPopulateMesh(VertexHelper&) override {}

private:
    SkeletonPlayer player_;
};

} // namespace lk
