/*
 * Interns a pair of names as one permanent record and hands out a pointer to it, so keys of equal
 * pairs compare equal by address alone.
 */
#include "events/MsgKey.h"

#include "events/Observer.h"

#include <memory>

namespace lumenkite {

MsgKey MsgKey::Intern(std::string_view evt, std::string_view evtType) {
    // Event name → event type → record; the records live as long as the process.
    static auto* records = new MsgKeyMap<MsgKeyMap<std::unique_ptr<Record>>>();
    auto byName = records->find(evt);
    if (byName == records->end()) {
        byName = records->emplace(std::string(evt), MsgKeyMap<std::unique_ptr<Record>>()).first;
    }
    auto& byType = byName->second;
    auto found = byType.find(evtType);
    if (found == byType.end()) {
        // The record starts at generation 0, which no bus has, so the first Notify under the key
        // resolves its route.
        auto record = std::make_unique<Record>();
        record->evt = std::string(evt);
        record->evtType = std::string(evtType);
        found = byType.emplace(std::string(evtType), std::move(record)).first;
    }
    return MsgKey(found->second.get());
}

} // namespace lumenkite
