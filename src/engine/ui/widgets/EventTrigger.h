#pragma once
// Listeners by event kind, on one object: an entry names the kind and holds the listeners
// called with the event's data. The object takes every kind of event (so events do not bubble
// past it), whether or not an entry is there for it. Entries are saved with their kind; their
// listeners are callbacks and never saved or copied.

#include "engine/scene/Behaviour.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventKind.h"
#include "engine/ui/events/Handlers.h"
#include "engine/ui/widgets/UIEvent.h"

#include <functional>
#include <memory>
#include <vector>

namespace lk {

// One entry of an event trigger: the kind and its listeners.
struct EventTriggerEntry {
    LK_RECORD(EventTriggerEntry)
    EventKind eventID = EventKind::PointerClick;
    // Shared so the listeners stay put while the entry list grows during a call.
    std::shared_ptr<UIEvent<BaseEventData&>> callback = std::make_shared<UIEvent<BaseEventData&>>();

    static void describe(TypeBuilder<EventTriggerEntry>& t) {
        t.field("eventID", &EventTriggerEntry::eventID);
    }
};

class EventTrigger : public Behaviour,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public InitializePotentialDragHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public DropHandler,
                     public ScrollHandler,
                     public UpdateSelectedHandler,
                     public SelectHandler,
                     public DeselectHandler,
                     public MoveHandler,
                     public SubmitHandler,
                     public CancelHandler {
    LK_CLASS(EventTrigger, Behaviour)
public:
    using Entry = EventTriggerEntry;

    EventTrigger() = default;

    std::vector<Entry> triggers;

    // Appends an entry for `kind` with one listener.
    void addEntry(EventKind kind, std::function<void(BaseEventData&)> listener);

    void onPointerEnter(PointerEventData& d) override { raise(EventKind::PointerEnter, d); }
    void onPointerExit(PointerEventData& d) override { raise(EventKind::PointerExit, d); }
    void onPointerDown(PointerEventData& d) override { raise(EventKind::PointerDown, d); }
    void onPointerUp(PointerEventData& d) override { raise(EventKind::PointerUp, d); }
    void onPointerClick(PointerEventData& d) override { raise(EventKind::PointerClick, d); }
    void onInitializePotentialDrag(PointerEventData& d) override {
        raise(EventKind::InitializePotentialDrag, d);
    }
    void onBeginDrag(PointerEventData& d) override { raise(EventKind::BeginDrag, d); }
    void onDrag(PointerEventData& d) override { raise(EventKind::Drag, d); }
    void onEndDrag(PointerEventData& d) override { raise(EventKind::EndDrag, d); }
    void onDrop(PointerEventData& d) override { raise(EventKind::Drop, d); }
    void onScroll(PointerEventData& d) override { raise(EventKind::Scroll, d); }
    void onUpdateSelected(BaseEventData& d) override { raise(EventKind::UpdateSelected, d); }
    void onSelect(BaseEventData& d) override { raise(EventKind::Select, d); }
    void onDeselect(BaseEventData& d) override { raise(EventKind::Deselect, d); }
    void onMove(BaseEventData& d) override { raise(EventKind::Move, d); }
    void onSubmit(BaseEventData& d) override { raise(EventKind::Submit, d); }
    void onCancel(BaseEventData& d) override { raise(EventKind::Cancel, d); }

    static void describe(TypeBuilder<EventTrigger>& t) {
        t.field("triggers", &EventTrigger::triggers);
    }

private:
    void raise(EventKind kind, BaseEventData& data);
};

} // namespace lk
