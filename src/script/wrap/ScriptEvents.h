#pragma once
// Script functions as listeners of the engine's UI events: AddListener(fn) adds fn,
// RemoveListener(fn) removes what the same function added (one Lua function gives equal
// LuaFunction values), RemoveAllListeners() clears the list, scripts' and C++'s alike.
//
// The engine's lists know listeners by id; the book below remembers which id each script
// function got in which list. Entries of destroyed components are dropped as new ones come.

#include "engine/ui/events/EventData.h"
#include "engine/ui/widgets/UIEvent.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptValues.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace lumenkite {

namespace listenerbook {
using ListenerId = std::uint64_t;
void remember(lk::ObjectId owner, const void* list, const lua::LuaFunction& f, ListenerId id);
// The id the function got in the list (the earliest, when added twice), forgotten; 0 if none.
ListenerId take(lk::ObjectId owner, const void* list, const lua::LuaFunction& f);
void forgetList(lk::ObjectId owner, const void* list);
} // namespace listenerbook

// Pushes a listener's argument: event data as a copy of its pointer record (nil for other
// kinds of data), anything else as LuaValue pushes it.
void pushEventData(lua_State* L, lk::BaseEventData& data);
template <class A>
void pushListenerArgument(lua_State* L, A&& a) {
    if constexpr (std::is_same_v<std::remove_cvref_t<A>, lk::BaseEventData>) {
        pushEventData(L, a);
    } else {
        lua::pushValue(L, a);
    }
}

// A listener list reached through `listOf(owner)`.
template <class C, class... Args>
class ListAccess final : public ScriptEvent::Access {
public:
    using List = lk::UIEvent<Args...>;
    using Locate = List& (*)(C&);
    explicit ListAccess(Locate locate) : locate_(locate) {}

    void add(lk::Object& owner, const lua::LuaFunction& f) const override {
        List& list = listOf(owner);
        auto id = list.addListener([f](Args... args) {
            f.callWith([&](lua_State* L) {
                (void)L; // unused for lists without arguments
                (pushListenerArgument(L, args), ...);
                return static_cast<int>(sizeof...(Args));
            });
        });
        listenerbook::remember(owner.id(), &list, f, id);
    }
    bool remove(lk::Object& owner, const lua::LuaFunction& f) const override {
        List& list = listOf(owner);
        auto id = listenerbook::take(owner.id(), &list, f);
        return id != 0 && list.removeListener(id);
    }
    void removeAll(lk::Object& owner) const override {
        List& list = listOf(owner);
        list.removeAllListeners();
        listenerbook::forgetList(owner.id(), &list);
    }
    std::size_t count(lk::Object& owner) const override { return listOf(owner).listenerCount(); }

private:
    List& listOf(lk::Object& owner) const { return locate_(dynamic_cast<C&>(owner)); }
    Locate locate_;
};

// The script view of the list that `locate` finds in `owner`.
template <class C, class... Args>
ScriptEvent scriptEvent(C& owner, lk::UIEvent<Args...>& (*locate)(C&)) {
    return ScriptEvent{lk::Handle<lk::Object>(&owner),
                       std::make_shared<const ListAccess<C, Args...>>(locate)};
}

} // namespace lumenkite
