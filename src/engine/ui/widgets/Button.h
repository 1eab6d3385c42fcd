#pragma once
// A widget that raises onClick when clicked with the left button (or submitted with Return
// while selected), if interactable.

#include "engine/ui/widgets/Selectable.h"
#include "engine/ui/widgets/UIEvent.h"

namespace lk {

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
    LK_CLASS(Button, Selectable)
public:
    Button() = default;

    UIEvent<> onClick;

    void onPointerClick(PointerEventData& data) override;
    void onSubmit(BaseEventData& data) override;

    static void describe(TypeBuilder<Button>&) {}

private:
    void press();
};

} // namespace lk
