/*
 * Keeps a callback list per event type, creating the map entry with the first callback and erasing
 * it with the last. Both binding calls report whether the entry itself appeared or vanished, not
 * whether the callback was added or removed.
 */
#include "events/Observer.h"

namespace lumenkite {

bool Observer::BindEvt(std::string_view evt, MsgCallback callback) {
    // Tested before the lookup, so a null callback cannot leave an empty list behind.
    if (!callback) {
        return false;
    }
    auto& lists = mActionDic.mutate();
    auto it = lists.find(evt);
    const bool made = it == lists.end();
    if (made) {
        it = lists.emplace(std::string(evt), MsgCallbackList()).first;
    }
    it->second.Append(std::move(callback));
    return made;
}

bool Observer::UnBindEvt(std::string_view evt, const MsgCallback& callback) {
    auto& lists = mActionDic.mutate();
    auto it = lists.find(evt);
    if (it == lists.end()) {
        return false;
    }
    // A callback bound twice needs two calls: the first answers false, the second erases the entry
    // and answers true.
    if (it->second.RemoveLast(callback) && it->second.empty()) {
        lists.erase(it);
        return true;
    }
    return false;
}

void Observer::Notify(std::string_view evt, const MsgParams* param) const {
    auto it = mActionDic->find(evt);
    if (it != mActionDic->end()) {
        // Invoke keeps what it walks alive: a callback may erase this entry or this observer.
        it->second.Invoke(param);
    }
}

} // namespace lumenkite
