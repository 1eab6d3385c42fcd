/*
 * Finds the components of a scene object that handle an event kind and calls them. executeEvent
 * serves one object: it checks the data type, gathers the handlers, then calls each through a
 * switch on the kind. The hierarchy functions repeat that, or just the check for a handler, from
 * an object up through its parents. The switches here and isPointerEvent must agree on each kind.
 */
#include "engine/ui/events/ExecuteEvents.h"

#include "engine/log/Log.h"
#include "engine/ui/events/Handlers.h"

#include <exception>
#include <vector>

namespace lk {

namespace {

// Handler interfaces are looked up at run time from the component's dynamic type, so a component
// takes up a kind just by inheriting its interface.
template <class H>
bool is(const Component& c) {
    return dynamic_cast<const H*>(&c) != nullptr;
}

// Calls the handler of `kind` on `c`; the component is known to implement it.
void call(Component& c, EventKind kind, BaseEventData& base, PointerEventData* p) {
    // p is null when the caller gave only base data. The cases that dereference it are the kinds
    // for which isPointerEvent is true, and executeEvent turns those away when p is null. The
    // casts are to references and would throw std::bad_cast on a component without the interface,
    // so each case must name the same interface as in implementsHandler.
    switch (kind) {
    case EventKind::PointerEnter:
        dynamic_cast<PointerEnterHandler&>(c).onPointerEnter(*p);
        break;
    case EventKind::PointerExit:
        dynamic_cast<PointerExitHandler&>(c).onPointerExit(*p);
        break;
    case EventKind::PointerDown:
        dynamic_cast<PointerDownHandler&>(c).onPointerDown(*p);
        break;
    case EventKind::PointerUp:
        dynamic_cast<PointerUpHandler&>(c).onPointerUp(*p);
        break;
    case EventKind::PointerClick:
        dynamic_cast<PointerClickHandler&>(c).onPointerClick(*p);
        break;
    case EventKind::Drag:
        dynamic_cast<DragHandler&>(c).onDrag(*p);
        break;
    case EventKind::Drop:
        dynamic_cast<DropHandler&>(c).onDrop(*p);
        break;
    case EventKind::Scroll:
        dynamic_cast<ScrollHandler&>(c).onScroll(*p);
        break;
    case EventKind::UpdateSelected:
        dynamic_cast<UpdateSelectedHandler&>(c).onUpdateSelected(base);
        break;
    case EventKind::Select:
        dynamic_cast<SelectHandler&>(c).onSelect(base);
        break;
    case EventKind::Deselect:
        dynamic_cast<DeselectHandler&>(c).onDeselect(base);
        break;
    case EventKind::Move:
        dynamic_cast<MoveHandler&>(c).onMove(base);
        break;
    case EventKind::InitializePotentialDrag:
        dynamic_cast<InitializePotentialDragHandler&>(c).onInitializePotentialDrag(*p);
        break;
    case EventKind::BeginDrag:
        dynamic_cast<BeginDragHandler&>(c).onBeginDrag(*p);
        break;
    case EventKind::EndDrag:
        dynamic_cast<EndDragHandler&>(c).onEndDrag(*p);
        break;
    case EventKind::Submit:
        dynamic_cast<SubmitHandler&>(c).onSubmit(base);
        break;
    case EventKind::Cancel:
        dynamic_cast<CancelHandler&>(c).onCancel(base);
        break;
    }
}

bool takesPart(const Component& c) {
    if (c.isDestroying()) {
        return false;
    }
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    // A component that is not a Behaviour has no enabled state to ask about, so it takes part
    // until it is being destroyed.
    return b == nullptr || b->isActiveAndEnabled();
}

} // namespace

bool implementsHandler(const Component& c, EventKind kind) {
    // Looks at the type alone: a disabled component still answers true, which is why callers here
    // pair this with takesPart. A value outside the enum matches no case and falls through to
    // false.
    switch (kind) {
    case EventKind::PointerEnter:
        return is<PointerEnterHandler>(c);
    case EventKind::PointerExit:
        return is<PointerExitHandler>(c);
    case EventKind::PointerDown:
        return is<PointerDownHandler>(c);
    case EventKind::PointerUp:
        return is<PointerUpHandler>(c);
    case EventKind::PointerClick:
        return is<PointerClickHandler>(c);
    case EventKind::Drag:
        return is<DragHandler>(c);
    case EventKind::Drop:
        return is<DropHandler>(c);
    case EventKind::Scroll:
        return is<ScrollHandler>(c);
    case EventKind::UpdateSelected:
        return is<UpdateSelectedHandler>(c);
    case EventKind::Select:
        return is<SelectHandler>(c);
    case EventKind::Deselect:
        return is<DeselectHandler>(c);
    case EventKind::Move:
        return is<MoveHandler>(c);
    case EventKind::InitializePotentialDrag:
        return is<InitializePotentialDragHandler>(c);
    case EventKind::BeginDrag:
        return is<BeginDragHandler>(c);
    case EventKind::EndDrag:
        return is<EndDragHandler>(c);
    case EventKind::Submit:
        return is<SubmitHandler>(c);
    case EventKind::Cancel:
        return is<CancelHandler>(c);
    }
    return false;
}

bool canHandle(const SceneObject* object, EventKind kind) {
    if (object == nullptr || object->isDestroying()) {
        return false;
    }
    for (const auto& c : object->components()) {
        if (implementsHandler(*c, kind) && takesPart(*c)) {
            return true;
        }
    }
    return false;
}

bool executeEvent(SceneObject* object, EventKind kind, BaseEventData& data) {
    if (object == nullptr || object->isDestroying()) {
        return false;
    }
    // Null when the data is not pointer data. That is fine for kinds such as Select, which get the
    // base data, and a pointer event may also be passed to them.
    auto* pointer = dynamic_cast<PointerEventData*>(&data);
    if (isPointerEvent(kind) && pointer == nullptr) {
        return false;
    }
    // Handles rather than raw pointers, because a handler called below can destroy a component
    // that is still waiting in this list.
    std::vector<Handle<Component>> handlers;
    for (const auto& c : object->components()) {
        if (implementsHandler(*c, kind) && takesPart(*c)) {
            handlers.emplace_back(c.get());
        }
    }
    bool called = false;
    for (const auto& h : handlers) {
        Component* c = h.get();
        if (c == nullptr || !takesPart(*c)) {
            continue; // removed or disabled by an earlier handler
        }
        // Set before the call, so a handler that throws still counts as called and
        // executeHierarchy stops at this object instead of trying its parent.
        called = true;
        try {
            call(*c, kind, data, pointer);
        } catch (const std::exception& e) {
            log::error("{} handler {} on '{}' failed: {}", toString(kind), c->classDesc().name,
                       object->path(), e.what());
        }
    }
    return called;
}

SceneObject* getEventHandler(SceneObject* object, EventKind kind) {
    // The search starts at the object itself. With C inside B inside A and a click handler only on
    // A, starting at C checks C, then B, and returns A. A disabled handler on B would be passed
    // over in the same way.
    for (SceneObject* o = object; o != nullptr; o = o->parent()) {
        if (canHandle(o, kind)) {
            return o;
        }
    }
    return nullptr;
}

SceneObject* executeHierarchy(SceneObject* object, EventKind kind, BaseEventData& data) {
    for (SceneObject* o = object; o != nullptr; o = o->parent()) {
        // The parent is read only after a false result, which means no handler ran on this object,
        // so no handler can have moved or destroyed it in between. A pointer kind sent with base
        // data fails at each level and ends in null, even where getEventHandler would find an
        // object.
        if (executeEvent(o, kind, data)) {
            return o;
        }
    }
    return nullptr;
}

} // namespace lk
