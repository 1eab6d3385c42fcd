#pragma once
// Sizes its object's UI rectangle to what the layout group on the same object needs for its
// children (LayoutGroup::preferredSize), along the axes set to PreferredSize: a vertical list
// that grows with its rows, so a scroll view around it knows how far to scroll.
//
// Fitting runs in the UI frame pass before the layouts, deepest objects first, so a list of
// lists is fitted inside out in one frame. An axis left Unconstrained keeps its size.

#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <vector>

namespace lk {

enum class FitMode : std::int32_t { Unconstrained = 0, PreferredSize = 1 };

class ContentSizeFit : public Behaviour {
    LK_CLASS(ContentSizeFit, Behaviour)
public:
    ContentSizeFit();
    ~ContentSizeFit() override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;

    // Sizes the rectangle now; nothing without a layout group or a UI rectangle.
    void fit();

    static const std::vector<ContentSizeFit*>& all();

    static void describe(TypeBuilder<ContentSizeFit>& t) {
        t.field("horizontalFit", &ContentSizeFit::horizontalFit)
            .field("verticalFit", &ContentSizeFit::verticalFit);
    }

protected:
    void onEnable() override;

private:
    std::size_t registryIndex_ = 0;
};

} // namespace lk
