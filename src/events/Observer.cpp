#include "events/Observer.h"

namespace lumenkite {

void Observer::BindEvt(std::string_view evt, MsgCallback callback) {
    if (!callback) {
        return;
    }
    auto& lists = mActionDic.mutate();
    auto it = lists.find(evt);
    if (it == lists.end()) {
        it = lists.emplace(std::string(evt), MsgCallbackList()).first;
    }
    it->second.Append(std::move(callback));
}

void Observer::UnBindEvt(std::string_view evt, const MsgCallback& callback) {
    auto& lists = mActionDic.mutate();
    auto it = lists.find(evt);
    if (it == lists.end()) {
        return;
    }
    if (it->second.RemoveLast(callback) && it->second.empty()) {
        lists.erase(it);
    }
}

void Observer::Notify(std::string_view evt, const MsgParams* param) const {
    auto it = mActionDic->find(evt);
    if (it != mActionDic->end()) {
        // Invoke works on its own snapshot: a callback may erase this entry or this observer.
        it->second.Invoke(param);
    }
}

} // namespace lumenkite
