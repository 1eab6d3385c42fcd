/*
 * Hooks pointer handlers onto scene objects and changes how a widget's picture looks and takes the
 * pointer; without a picture those changes are skipped.
 */
#include "editor/MapNodeBase.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/widgets/EventTrigger.h"

namespace lumenkite {

void MapNodeBase::AddEventTrigger(lk::Transform* insObject, lk::EventKind eventType,
                                  PointerHandler myFunction) {
    if (insObject == nullptr || insObject->sceneObject() == nullptr) {
        return;
    }
    lk::SceneObject& object = *insObject->sceneObject();
    // An existing trigger is reused, so handlers added earlier stay in place.
    auto* trigger = object.getComponent<lk::EventTrigger>();
    if (trigger == nullptr) {
        trigger = object.addComponent<lk::EventTrigger>();
    }
    trigger->addEntry(eventType, [handler = std::move(myFunction)](lk::BaseEventData& data) {
        // The trigger passes the base event type; data that is no pointer event does not reach the
        // handler.
        if (auto* pointer = dynamic_cast<lk::PointerEventData*>(&data)) {
            handler(*pointer);
        }
    });
}

void MapNodeBase::CanRaycast(bool isCan) {
    if (lk::Image* bg = mBg.get()) {
        bg->raycastTarget = isCan;
    }
}

void MapNodeBase::MarkSelected(bool selected) {
    if (lk::Image* bg = mBg.get()) {
        lk::Color c = selected ? lk::Color::yellow() : lk::Color::white();
        // Taken from the present colour, so a half-transparent picture stays so when the tint
        // changes.
        c.a = bg->color().a;
        bg->setColor(c);
    }
}

lk::Transform* MapNodeBase::PictureTransform() const {
    lk::Image* bg = mBg.get();
    return bg != nullptr ? bg->transform() : transform();
}

} // namespace lumenkite
