/*
 * Keeps the subscriptions in a two-level dictionary and lets repeated publications skip it through
 * remembered routes. A route counts only while its generation equals the bus's, so whatever makes
 * or erases a list entry must call Restructure; otherwise a publication could follow a pointer to
 * an erased list.
 */
#include "events/MsgMgr.h"

namespace lumenkite {

std::uint64_t MsgMgr::NextGeneration() {
    static std::uint64_t last = 0;
    // The first value is 1, which leaves 0 to slots and records not yet filled.
    return ++last;
}

void MsgMgr::Regist(std::string_view evt, std::string_view evtType, MsgCallback callback) {
    if (!callback) {
        return;
    }
    auto& observers = mActionDic.mutate();
    auto it = observers.find(evt);
    if (it == observers.end()) {
        it = observers.emplace(std::string(evt), Observer()).first;
    }
    if (it->second.BindEvt(evtType, std::move(callback))) {
        // A key that led nowhere may lead here now.
        Restructure();
    }
}

void MsgMgr::UnRegist(std::string_view evt, std::string_view evtType, const MsgCallback& callback) {
    auto& observers = mActionDic.mutate();
    auto it = observers.find(evt);
    if (it != observers.end() && it->second.UnBindEvt(evtType, callback)) {
        // The list routes may point at is gone.
        Restructure();
    }
}

MsgMgr::Found MsgMgr::Find(std::string_view evt, std::string_view evtType) const {
    auto observer = mActionDic->find(evt);
    if (observer == mActionDic->end()) {
        return {};
    }
    const auto& lists = observer->second.mActionDic.get();
    auto entry = lists.find(evtType);
    if (entry == lists.end()) {
        return {};
    }
    return {&observer->first, &entry->first, &entry->second};
}

void MsgMgr::NotifyUnrouted(std::string_view evt, std::string_view evtType,
                            const MsgParams* param) {
    const Found found = Find(evt, evtType);
    if (found.list != nullptr) {
        // Remembered before the call, since a callback may erase this entry and start a new
        // generation: noting it afterwards would file dangling pointers as current. The strings
        // passed are the dictionaries' own, as the cache keeps their addresses.
        routes_.remember(*found.evt, *found.evtType, *found.list, generation_);
        found.list->Invoke(param);
    }
}

void MsgMgr::Resolve(MsgKey::Record& record) const {
    // A null list is noted too, so a key without subscribers skips the lookup until the generation
    // changes.
    record.list = Find(record.evt, record.evtType).list;
    record.generation = generation_;
}

void MsgMgr::Dispose() {
    // Publications under way keep walking the storage they began with (MsgCallbackList).
    mActionDic.mutate().clear();
    Restructure();
}

} // namespace lumenkite
