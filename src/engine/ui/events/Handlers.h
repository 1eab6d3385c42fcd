/*
 * Gives each kind of UI event its own abstract class with one pure virtual method, so a component
 * inherits just the ones it wants to answer. The handlers from enter to scroll receive
 * PointerEventData, the pointer's own record, and what they change in it is seen by the steps that
 * follow. The handlers from update-selected to cancel receive only BaseEventData.
 */
#pragma once
// The interfaces components implement to take UI events, one per event kind (EventKind.h). A
// component that implements one takes that kind of event while it is active and enabled.

namespace lk {

// Declarations are enough here because the handlers take the data by reference; an implementer
// that reads fields needs the full types.
struct BaseEventData;
struct PointerEventData;

class PointerEnterHandler {
public:
    virtual void onPointerEnter(PointerEventData& data) = 0;

protected:
    // Protected and non-virtual, here and in the classes below: a component cannot be deleted
    // through a handler pointer, so ownership stays with its real type.
    ~PointerEnterHandler() = default;
};

class PointerExitHandler {
public:
    virtual void onPointerExit(PointerEventData& data) = 0;

protected:
    ~PointerExitHandler() = default;
};

class PointerDownHandler {
public:
    virtual void onPointerDown(PointerEventData& data) = 0;

protected:
    ~PointerDownHandler() = default;
};

class PointerUpHandler {
public:
    virtual void onPointerUp(PointerEventData& data) = 0;

protected:
    ~PointerUpHandler() = default;
};

class PointerClickHandler {
public:
    virtual void onPointerClick(PointerEventData& data) = 0;

protected:
    ~PointerClickHandler() = default;
};

class InitializePotentialDragHandler {
public:
    // Sent at the press, before any motion; clearing `useDragThreshold` here lets the drag begin
    // at the first movement.
    virtual void onInitializePotentialDrag(PointerEventData& data) = 0;

protected:
    ~InitializePotentialDragHandler() = default;
};

class BeginDragHandler {
public:
    virtual void onBeginDrag(PointerEventData& data) = 0;

protected:
    ~BeginDragHandler() = default;
};

class DragHandler {
public:
    virtual void onDrag(PointerEventData& data) = 0;

protected:
    ~DragHandler() = default;
};

class EndDragHandler {
public:
    virtual void onEndDrag(PointerEventData& data) = 0;

protected:
    ~EndDragHandler() = default;
};

class DropHandler {
public:
    // Sent on release before the end-drag event, while `pointerDrag` still names the dragged
    // object.
    virtual void onDrop(PointerEventData& data) = 0;

protected:
    ~DropHandler() = default;
};

class ScrollHandler {
public:
    virtual void onScroll(PointerEventData& data) = 0;

protected:
    ~ScrollHandler() = default;
};

class UpdateSelectedHandler {
public:
    virtual void onUpdateSelected(BaseEventData& data) = 0;

protected:
    ~UpdateSelectedHandler() = default;
};

class SelectHandler {
public:
    virtual void onSelect(BaseEventData& data) = 0;

protected:
    ~SelectHandler() = default;
};

class DeselectHandler {
public:
    virtual void onDeselect(BaseEventData& data) = 0;

protected:
    ~DeselectHandler() = default;
};

class MoveHandler {
public:
    virtual void onMove(BaseEventData& data) = 0;

protected:
    ~MoveHandler() = default;
};

class SubmitHandler {
public:
    virtual void onSubmit(BaseEventData& data) = 0;

protected:
    ~SubmitHandler() = default;
};

class CancelHandler {
public:
    virtual void onCancel(BaseEventData& data) = 0;

protected:
    ~CancelHandler() = default;
};

} // namespace lk
