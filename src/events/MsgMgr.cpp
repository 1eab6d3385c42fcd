#include "events/MsgMgr.h"

namespace lumenkite {

void MsgMgr::Regist(std::string_view evt, std::string_view evtType, MsgCallback callback) {
    if (!callback) {
        return;
    }
    auto& observers = mActionDic.mutate();
    auto it = observers.find(evt);
    if (it == observers.end()) {
        it = observers.emplace(std::string(evt), Observer()).first;
    }
    it->second.BindEvt(evtType, std::move(callback));
}

void MsgMgr::UnRegist(std::string_view evt, std::string_view evtType, const MsgCallback& callback) {
    auto& observers = mActionDic.mutate();
    auto it = observers.find(evt);
    if (it != observers.end()) {
        it->second.UnBindEvt(evtType, callback);
    }
}

void MsgMgr::Notify(std::string_view evt, std::string_view evtType, const MsgParams* param) {
    auto it = mActionDic->find(evt);
    if (it != mActionDic->end()) {
        it->second.Notify(evtType, param);
    }
}

void MsgMgr::Dispose() {
    // Publications under way keep their own snapshots of the lists they are calling.
    mActionDic.mutate().clear();
}

} // namespace lumenkite
