/*
 * Test components that record the UI events they receive, so that a test can compare the order of
 * events across several objects. The handlers of the first pass their kind to one private method,
 * which filters it and appends a line to a journal shared by all probes. The second only counts
 * clicks and needs no journal.
 */
#pragma once
// A component that takes every UI event and notes "<object>.<kind>" in a journal.

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventKind.h"
#include "engine/ui/events/Handlers.h"

#include <string>
#include <vector>

namespace lk::test {

// Each handler base is matched by one override below; noting a further kind takes both.
class EventProbe : public Behaviour,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public DropHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public UpdateSelectedHandler,
                   public SubmitHandler {
    LK_CLASS(EventProbe, Behaviour)
public:
    // Not owned. The test points it at its own list and must set it back to null before that list
    // goes away; while it is null, events are dropped.
    static inline std::vector<std::string>* journal = nullptr;
    // Kinds not noted (to keep journals short), e.g. Drag and UpdateSelected.
    std::vector<EventKind> quiet{EventKind::UpdateSelected};
    std::vector<Vec2> dragPositions;

    void onPointerEnter(PointerEventData&) override { note(EventKind::PointerEnter); }
    void onPointerExit(PointerEventData&) override { note(EventKind::PointerExit); }
    void onPointerDown(PointerEventData&) override { note(EventKind::PointerDown); }
    void onPointerUp(PointerEventData&) override { note(EventKind::PointerUp); }
    void onPointerClick(PointerEventData&) override { note(EventKind::PointerClick); }
    void onBeginDrag(PointerEventData&) override { note(EventKind::BeginDrag); }
    void onDrag(PointerEventData& d) override {
        // Stored before the filter is applied, so positions are kept even when Drag is quiet.
        dragPositions.push_back(d.position);
        note(EventKind::Drag);
    }
    void onEndDrag(PointerEventData&) override { note(EventKind::EndDrag); }
    void onDrop(PointerEventData&) override { note(EventKind::Drop); }
    void onSelect(BaseEventData&) override { note(EventKind::Select); }
    void onDeselect(BaseEventData&) override { note(EventKind::Deselect); }
    void onUpdateSelected(BaseEventData&) override { note(EventKind::UpdateSelected); }
    void onSubmit(BaseEventData&) override { note(EventKind::Submit); }

    static void describe(TypeBuilder<EventProbe>&) {}

private:
    void note(EventKind kind) {
        // Assigning a new list to quiet replaces the default, so UpdateSelected must be named
        // again to stay out of the journal.
        for (EventKind q : quiet) {
            if (q == kind) {
                return;
            }
        }
        if (journal != nullptr) {
            journal->push_back(sceneObject()->name() + "." + std::string(toString(kind)));
        }
    }
};

// Handles only clicks.
class ClickProbe : public Behaviour, public PointerClickHandler {
    LK_CLASS(ClickProbe, Behaviour)
public:
    int clicks = 0;
    void onPointerClick(PointerEventData&) override { ++clicks; }
    static void describe(TypeBuilder<ClickProbe>&) {}
};

} // namespace lk::test
