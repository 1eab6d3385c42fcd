#pragma once
// The subscriptions of one event name: a callback list per event type.

#include "core/ReadOnly.h"
#include "events/MsgCallbackList.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace lumenkite {

// Hashes std::string and std::string_view alike, so that lookups by view allocate nothing.
struct MsgKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
        return std::hash<std::string_view>{}(key);
    }
};

template <class Value>
using MsgKeyMap = std::unordered_map<std::string, Value, MsgKeyHash, std::equal_to<>>;

class Observer {
public:
    Observer() = default;

    // Appends the callback to the list of `evt` (an event type); a null callback adds nothing.
    // True when this made the list's entry.
    bool BindEvt(std::string_view evt, MsgCallback callback);
    // Removes the last occurrence of the callback from the list of `evt`; a list left empty is
    // removed. True when this removed the list's entry.
    bool UnBindEvt(std::string_view evt, const MsgCallback& callback);
    // Calls the list of `evt` as it stands now; nothing when there is none.
    void Notify(std::string_view evt, const MsgParams* param) const;

    // Event type → callback list; an entry exists only while its list is not empty.
    ReadOnly<MsgKeyMap<MsgCallbackList>, Observer> mActionDic;
};

} // namespace lumenkite
