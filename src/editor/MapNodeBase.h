#pragma once
// The base of everything the designer points at on the map or in a palette: a grid cell, a road
// node, a tower bed, a scenery item. A widget turns pointer events on its picture into plain
// callbacks carrying the widget itself; the editors decide what they mean.
//
// Callbacks hold at most one listener, set by assignment; an unset callback is not raised.
// Copies of a widget (the editors copy templates and palette cells) take its saved fields but
// no callback, and register their own pointer handlers when they are created.

#include "engine/object/Handle.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventKind.h"

#include <functional>

namespace lumenkite {

class MapNodeBase : public lk::Behaviour {
    LK_CLASS(MapNodeBase, lk::Behaviour)
public:
    // The widget's picture; pointer events come from it or from the widget's own object.
    lk::Handle<lk::Image> mBg;

    using PointerHandler = std::function<void(lk::PointerEventData&)>;

    // Adds an entry for `eventType` with `myFunction` to the event trigger of `insObject`'s
    // object (adding the trigger when there is none). The same kind twice gives two entries.
    static void AddEventTrigger(lk::Transform* insObject, lk::EventKind eventType,
                                PointerHandler myFunction);

    // Whether mBg takes part in pointer hit-testing (no click, press or drag when it does not).
    void CanRaycast(bool isCan);
    // Tints mBg in the selection's yellow, or back to white (its alpha stays), so the designer
    // sees what Delete or the arrow keys act on.
    void MarkSelected(bool selected);

    static void describe(lk::TypeBuilder<MapNodeBase>& t) { t.field("mBg", &MapNodeBase::mBg); }

protected:
    // Registers `handler` of this widget for `eventType` on the object of `on` (the widget's
    // own or its picture's). The trigger may outlive the widget: a handler of a destroyed
    // widget does nothing.
    template <class Node>
    void Listen(lk::Transform* on, lk::EventKind eventType,
                void (Node::*handler)(lk::PointerEventData&)) {
        lk::Handle<Node> self(static_cast<Node*>(this));
        AddEventTrigger(on, eventType, [self, handler](lk::PointerEventData& data) {
            if (Node* node = self.get()) {
                (node->*handler)(data);
            }
        });
    }
    // The transform of mBg's object, else this widget's own.
    lk::Transform* PictureTransform() const;
};

// Raises a single-listener callback when it is set.
template <class Callback, class... Args>
void Raise(const Callback& callback, Args&&... args) {
    if (callback) {
        callback(std::forward<Args>(args)...);
    }
}

} // namespace lumenkite
