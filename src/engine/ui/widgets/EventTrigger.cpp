#include "engine/ui/widgets/EventTrigger.h"

namespace lk {

void EventTrigger::addEntry(EventKind kind, std::function<void(BaseEventData&)> listener) {
    Entry e;
    e.eventID = kind;
    e.callback->addListener(std::move(listener));
    triggers.push_back(std::move(e));
}

void EventTrigger::raise(EventKind kind, BaseEventData& data) {
    // Entries added by a listener take part from the next event on.
    std::size_t n = triggers.size();
    for (std::size_t i = 0; i < n && i < triggers.size(); ++i) {
        if (triggers[i].eventID != kind || !triggers[i].callback) {
            continue;
        }
        std::shared_ptr<UIEvent<BaseEventData&>> callback = triggers[i].callback;
        callback->invoke(data);
    }
}

} // namespace lk
