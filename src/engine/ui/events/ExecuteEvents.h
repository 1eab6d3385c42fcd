#pragma once
// Delivering one event to the handlers of a scene object.
//
// A handler takes part when its component is active and enabled (a behaviour) and its object is
// not being destroyed. Handlers are gathered before any is called, so a handler may add or remove
// components; one that throws is logged and the others still run. Pointer kinds need
// PointerEventData: given only the base data they reach nobody.

#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventKind.h"

namespace lk {

class Component;

// Calls the handlers of `kind` on exactly `object` (not its parents, not its children). True
// when at least one handler was called.
bool executeEvent(SceneObject* object, EventKind kind, BaseEventData& data);
// Delivers to the nearest of `object` and its ancestors that has a handler of `kind`; that
// object, or null when none has one.
SceneObject* executeHierarchy(SceneObject* object, EventKind kind, BaseEventData& data);
// The object that executeHierarchy would deliver to, without delivering.
SceneObject* getEventHandler(SceneObject* object, EventKind kind);
// Whether `object` itself has a handler of `kind` that takes part.
bool canHandle(const SceneObject* object, EventKind kind);
// Whether `component` implements the handler interface of `kind`.
bool implementsHandler(const Component& component, EventKind kind);

} // namespace lk
