// The UI event system for scripts: listener lists (lk.UIEvent), pointer records
// (lk.PointerEventData), lk.EventSystem, lk.EventTrigger with lk.EventTriggerType, and
// lk.ExecuteEvents.

#include "engine/scene/SceneObject.h"
#include "engine/ui/events/EventKind.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/widgets/EventTrigger.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"
#include "script/wrap/ScriptEvents.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

namespace lumenkite {

namespace listenerbook {
namespace {

// The engine's lists remove a listener by its id, while scripts remove it by the function they
// added. An entry ties the two together.
struct Entry {
    lua::LuaFunction f;
    ListenerId id;
};
using Key = std::pair<lk::ObjectId, const void*>;

// The map is created on first use and shared by every list. Its key pairs the owner's id with the
// address of the list, because one owner can have several lists.
std::map<Key, std::vector<Entry>>& book() {
    static std::map<Key, std::vector<Entry>> entries;
    return entries;
}

// This discards the entries of owners the registry no longer finds, along with the Lua functions
// they hold. It runs only from remember, so such entries stay until the next listener is added
// somewhere.
void dropDestroyed() {
    std::erase_if(book(), [](const auto& item) {
        return lk::ObjectRegistry::instance().find(item.first.first) == nullptr;
    });
}

} // namespace

void remember(lk::ObjectId owner, const void* list, const lua::LuaFunction& f, ListenerId id) {
    dropDestroyed();
    // Indexing creates the vector for a list's first listener. Duplicates are kept: adding the
    // same function twice gives two entries with different ids.
    book()[{owner, list}].push_back({f, id});
}

// The result 0 means that the function isn't recorded for this list, and callers test for it, so
// the scheme relies on 0 never being a real listener id.
ListenerId take(lk::ObjectId owner, const void* list, const lua::LuaFunction& f) {
    auto it = book().find({owner, list});
    if (it == book().end()) {
        return 0;
    }
    auto& entries = it->second;
    // The oldest match wins. If one function was added with ids 4 and 7, the first call returns 4,
    // the second 7 and the third 0.
    auto found =
        std::find_if(entries.begin(), entries.end(), [&f](const Entry& e) { return e.f == f; });
    if (found == entries.end()) {
        return 0;
    }
    // The id is copied out before the erase, which invalidates the iterator.
    ListenerId id = found->id;
    entries.erase(found);
    return id;
}

void forgetList(lk::ObjectId owner, const void* list) {
    book().erase({owner, list});
}

} // namespace listenerbook

void pushEventData(lua_State* L, lk::BaseEventData& data) {
    // One value is pushed in either case, so a caller can always report a single argument. Event
    // data that isn't a pointer record reaches the script as nil.
    if (auto* pointer = dynamic_cast<lk::PointerEventData*>(&data)) {
        lua::pushValue(L, *pointer);
    } else {
        lua_pushnil(L);
    }
}

namespace {

// The event holds a handle to its owner, and a script may keep the event longer than the component
// lives. This check turns that case into an error naming the method called.
lk::Object& ownerOf(const ScriptEvent& e, const char* member) {
    lk::Object* owner = e.owner.get();
    if (owner == nullptr) {
        throw std::invalid_argument(std::string("lk.UIEvent.") + member +
                                    ": its component is destroyed");
    }
    return *owner;
}

lua::LuaFunction listener(const lua::LuaFunction& f) {
    if (!f) {
        throw std::invalid_argument("a listener must be a function");
    }
    return f;
}

lk::EventKind eventKindOf(int code) {
    // Valid codes run from 0 to kEventKindCount - 1. The check has to precede the cast, which
    // would accept any integer.
    if (code < 0 || code >= lk::kEventKindCount) {
        throw std::invalid_argument("event type " + std::to_string(code) +
                                    " is not one of lk.EventTriggerType");
    }
    return static_cast<lk::EventKind>(code);
}

// The listeners of `kind` on a trigger: its first entry of that kind, made when missing.
lk::UIEvent<lk::BaseEventData&>& entryFor(lk::EventTrigger& t, lk::EventKind kind) {
    // Later entries of the same kind are left alone. The reference returned is to the object
    // behind callback, not to the vector element, and its address serves as the listenerbook key,
    // so it has to stay the same between adding and removing.
    for (auto& entry : t.triggers) {
        if (entry.eventID == kind) {
            return *entry.callback;
        }
    }
    // The callback is dereferenced right away, so a new entry must come with its listener list
    // already created.
    lk::EventTriggerEntry& entry = t.triggers.emplace_back();
    entry.eventID = kind;
    return *entry.callback;
}

// The listener list of one kind on a trigger, as lk.UIEvent sees it.
class TriggerEntryAccess final : public ScriptEvent::Access {
public:
    // Only the kind is stored. The owner is passed to each call, so this object doesn't keep a
    // trigger alive or point to one.
    explicit TriggerEntryAccess(lk::EventKind kind) : kind_(kind) {}
    void add(lk::Object& owner, const lua::LuaFunction& f) const override {
        auto& list = listOf(owner);
        // The function is captured by value, so the listener holds its own reference to it for as
        // long as it stays in the list.
        auto id = list.addListener([f](lk::BaseEventData& data) {
            f.callWith([&](lua_State* L) {
                pushEventData(L, data);
                // This is the number of arguments pushed for the Lua function.
                return 1;
            });
        });
        // Recording comes second because the id exists only once the engine has added the
        // listener. Without this step RemoveListener couldn't find it.
        listenerbook::remember(owner.id(), &list, f, id);
    }
    bool remove(lk::Object& owner, const lua::LuaFunction& f) const override {
        auto& list = listOf(owner);
        auto id = listenerbook::take(owner.id(), &list, f);
        // An id of 0 skips the engine call and gives false. The book entry is already gone by now,
        // so a repeated removal finds the next duplicate or nothing.
        return id != 0 && list.removeListener(id);
    }
    void removeAll(lk::Object& owner) const override {
        auto& list = listOf(owner);
        list.removeAllListeners();
        // Both sides are cleared together. Otherwise the book would keep old ids, and a later
        // RemoveListener could take one of those instead of the id of a function added again.
        listenerbook::forgetList(owner.id(), &list);
    }
    // Counting also goes through entryFor, so asking for the count of a kind the trigger lacks
    // adds an empty entry for it.
    std::size_t count(lk::Object& owner) const override { return listOf(owner).listenerCount(); }

private:
    lk::UIEvent<lk::BaseEventData&>& listOf(lk::Object& owner) const {
        // A cast to a reference throws std::bad_cast on a mismatch. triggerEvent is what pairs
        // this class with an owner, and it always passes a trigger.
        return entryFor(dynamic_cast<lk::EventTrigger&>(owner), kind_);
    }
    lk::EventKind kind_;
};

ScriptEvent triggerEvent(lk::EventTrigger& t, int kind) {
    // The kind is checked here, so a wrong code fails when the event is requested. No entry is
    // added to the trigger yet; that happens on the first use of the event.
    return ScriptEvent{lk::Handle<lk::Object>(&t),
                       std::make_shared<const TriggerEntryAccess>(eventKindOf(kind))};
}

lk::SceneObject& objectArg(lk::SceneObject* o) {
    if (o == nullptr) {
        throw std::invalid_argument("the object is nil or destroyed");
    }
    return *o;
}

} // namespace

void bindUIEvents(lua_State* L) {
    lua::ClassBinder<ScriptEvent>(L, "lk.UIEvent")
        .method("AddListener",
                [](ScriptEvent& e, lua::LuaFunction f) {
                    e.access->add(ownerOf(e, "AddListener"), listener(f));
                })
        .method("RemoveListener",
                [](ScriptEvent& e, lua::LuaFunction f) {
                    return e.access->remove(ownerOf(e, "RemoveListener"), listener(f));
                })
        .method("RemoveAllListeners",
                [](ScriptEvent& e) { e.access->removeAll(ownerOf(e, "RemoveAllListeners")); })
        .getter("listenerCount", [](ScriptEvent& e) {
            // Unlike the methods above, reading the count of a destroyed component gives 0 and no
            // error.
            lk::Object* owner = e.owner.get();
            return owner ? e.access->count(*owner) : std::size_t{0};
        });

    // The objects in the record are exposed through getters only, so scripts can read but not
    // assign them. Each one is resolved from its handle at the time of reading.
    lua::ClassBinder<lk::PointerEventData>(L, "lk.PointerEventData")
        .function("new", [] { return lk::PointerEventData(lk::EventSystem::current()); })
        .field("pointerId", &lk::PointerEventData::pointerId)
        .field("button", &lk::PointerEventData::button)
        .field("position", &lk::PointerEventData::position)
        .field("delta", &lk::PointerEventData::delta)
        .field("pressPosition", &lk::PointerEventData::pressPosition)
        .field("clickCount", &lk::PointerEventData::clickCount)
        .field("dragging", &lk::PointerEventData::dragging)
        .field("eligibleForClick", &lk::PointerEventData::eligibleForClick)
        .getter("pointerEnter", [](const lk::PointerEventData& d) { return d.pointerEnter.get(); })
        .getter("pointerPress", [](const lk::PointerEventData& d) { return d.pointerPress.get(); })
        .getter("pointerDrag", [](const lk::PointerEventData& d) { return d.pointerDrag.get(); })
        .getter("pointerCurrentRaycastObject",
                [](const lk::PointerEventData& d) { return d.pointerCurrentRaycast.object.get(); })
        .getter("worldPosition", [](const lk::PointerEventData& d) {
            return d.pointerCurrentRaycast.worldPosition;
        });

    lua::ClassBinder<lk::EventSystem>(L, "lk.EventSystem")
        .base<lk::Behaviour>()
        .staticGetter("current", [] { return lk::EventSystem::current(); })
        .field("pixelDragThreshold", &lk::EventSystem::pixelDragThreshold)
        .field("sendNavigationEvents", &lk::EventSystem::sendNavigationEvents)
        .getter("currentSelectedObject", &lk::EventSystem::currentSelectedObject)
        .method("SetSelectedObject",
                [](lk::EventSystem& s, lk::SceneObject* o) { s.setSelectedObject(o); })
        .method("IsPointerOverObject",
                [](const lk::EventSystem& s, std::optional<int> pointerId) {
                    return s.isPointerOverObject(pointerId.value_or(-1));
                })
        .method("GetPointerData",
                [](const lk::EventSystem& s,
                   std::optional<int> pointerId) -> std::optional<lk::PointerEventData> {
                    const lk::PointerEventData* d = s.pointerData(pointerId.value_or(-1));
                    // The script receives a copy, so the record it holds doesn't follow later
                    // pointer movement, and changing it doesn't affect the event system. An
                    // unknown pointer gives nil.
                    return d ? std::optional<lk::PointerEventData>(*d) : std::nullopt;
                });

    {
        lua::TableBinder kinds(L, "lk.EventTriggerType");
        // The constants are the same integers that eventKindOf accepts, and their names come from
        // toString, so raising kEventKindCount for a new kind extends this table too.
        for (int k = 0; k < lk::kEventKindCount; ++k) {
            std::string name(lk::toString(static_cast<lk::EventKind>(k)));
            kinds.constant(name.c_str(), k);
        }
    }

    lua::ClassBinder<lk::EventTrigger>(L, "lk.EventTrigger")
        .base<lk::Behaviour>()
        // The trigger of `o`, added when it has none.
        .function("Get",
                  [](lk::SceneObject* o) {
                      lk::SceneObject& object = objectArg(o);
                      // Looking for an existing trigger first makes repeated calls return the same
                      // one, so listeners from different scripts gather on it.
                      auto* t = object.getComponent<lk::EventTrigger>();
                      return t ? t : object.addComponent<lk::EventTrigger>();
                  })
        .method("GetEvent", [](lk::EventTrigger& t, int kind) { return triggerEvent(t, kind); })
        .method("AddListener",
                [](lk::EventTrigger& t, int kind, lua::LuaFunction f) {
                    // The event made here is temporary. The listener survives it because the list
                    // belongs to the trigger, and a later RemoveListener reaches the same list
                    // through the same kind.
                    triggerEvent(t, kind).access->add(t, listener(f));
                })
        .method("RemoveListener",
                [](lk::EventTrigger& t, int kind, lua::LuaFunction f) {
                    return triggerEvent(t, kind).access->remove(t, listener(f));
                })
        .getter("entryCount", [](const lk::EventTrigger& t) { return t.triggers.size(); });

    lua::TableBinder(L, "lk.ExecuteEvents")
        // A fresh pointer record (or `data`) to the handlers of `kind` on exactly `o`.
        .function("Execute",
                  [](lk::SceneObject* o, int kind, std::optional<lk::PointerEventData> data) {
                      // The record is a local copy even when the script supplies data, so what the
                      // handlers change in it isn't written back to the script's record.
                      lk::PointerEventData d =
                          data.value_or(lk::PointerEventData(lk::EventSystem::current()));
                      // A nil object or an invalid kind throws before any handler runs.
                      return lk::executeEvent(&objectArg(o), eventKindOf(kind), d);
                  })
        // To the nearest of `o` and its parents that handles `kind`; that object or nil.
        .function("ExecuteHierarchy",
                  [](lk::SceneObject* o, int kind, std::optional<lk::PointerEventData> data) {
                      lk::PointerEventData d =
                          data.value_or(lk::PointerEventData(lk::EventSystem::current()));
                      return lk::executeHierarchy(&objectArg(o), eventKindOf(kind), d);
                  })
        .function("CanHandle", [](lk::SceneObject* o, int kind) {
            // The same checks apply, so a nil object is an error here and not a false result.
            return lk::canHandle(&objectArg(o), eventKindOf(kind));
        });
}

} // namespace lumenkite
