#include "events/MsgMgr.h"

namespace lumenkite {

void MsgMgr::Regist(std::string_view evt, std::string_view evtType, MsgCallback callback) {
    if (!callback) {
        return;
    }
    routes_.invalidate();
    auto& observers = mActionDic.mutate();
    auto it = observers.find(evt);
    if (it == observers.end()) {
        it = observers.emplace(std::string(evt), Observer()).first;
    }
    it->second.BindEvt(evtType, std::move(callback));
}

void MsgMgr::UnRegist(std::string_view evt, std::string_view evtType, const MsgCallback& callback) {
    routes_.invalidate();
    auto& observers = mActionDic.mutate();
    auto it = observers.find(evt);
    if (it != observers.end()) {
        it->second.UnBindEvt(evtType, callback);
    }
}

void MsgMgr::Notify(std::string_view evt, std::string_view evtType, const MsgParams* param) {
    if (const MsgCallbackList* list = routes_.find(evt, evtType)) {
        list->Invoke(param);
        return;
    }
    auto observer = mActionDic->find(evt);
    if (observer == mActionDic->end()) {
        return;
    }
    const auto& lists = observer->second.mActionDic.get();
    auto entry = lists.find(evtType);
    if (entry == lists.end()) {
        return;
    }
    routes_.remember(observer->first, entry->first, entry->second);
    entry->second.Invoke(param);
}

void MsgMgr::Dispose() {
    // Publications under way keep their own snapshots of the lists they are calling.
    routes_.invalidate();
    mActionDic.mutate().clear();
}

} // namespace lumenkite
