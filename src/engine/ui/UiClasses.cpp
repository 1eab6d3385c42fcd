/*
 * Hands the UI's component classes to a class registry, one add call per class. The calls run once
 * each per use of the function, and nothing here keeps state of its own.
 */
#include "engine/ui/UiClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/ContentSizeFit.h"
#include "engine/ui/layout/GridLayout.h"
#include "engine/ui/layout/VerticalLayout.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/EventTrigger.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"

namespace lk {

// Graphic, MaskableGraphic and Selectable have no include of their own above: their definitions
// arrive through the headers of the other classes, so dropping an include that seems unneeded can
// break these lines.
void registerUiClasses(ClassRegistry& registry) {
    registry.add<Canvas>();
    registry.add<CanvasScaler>();
    registry.add<Graphic>();
    registry.add<MaskableGraphic>();
    registry.add<Image>();
    registry.add<TextLabel>();
    registry.add<MeshGraphic>();
    registry.add<EventSystem>();
    registry.add<GridLayout>();
    registry.add<VerticalLayout>();
    registry.add<Selectable>();
    registry.add<Button>();
    registry.add<Toggle>();
    registry.add<ToggleGroup>();
    registry.add<InputField>();
    registry.add<Dropdown>();
    registry.add<Slider>();
    registry.add<EventTrigger>();
    registry.add<ScrollView>();
    registry.add<ContentSizeFit>();
}

} // namespace lk
