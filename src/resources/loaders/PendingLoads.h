#pragma once
// The pending asynchronous loads of a back-end, by key, and the two ways they are finished.
// An operation has IsDone() and Dispose() (which calls its callback once).

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumenkite {

template <class Operation>
using PendingLoads = std::map<std::string, std::unique_ptr<Operation>>;

// Finishes, in key order, every load found done when the pass starts, taking each out of the
// table before its callback runs; loads the callbacks start wait for a later pass.
template <class Operation>
void finishDoneLoads(PendingLoads<Operation>& pending) {
    std::vector<std::string> done;
    for (const auto& [key, operation] : pending) {
        if (operation->IsDone()) {
            done.push_back(key);
        }
    }
    for (const std::string& key : done) {
        auto it = pending.find(key);
        if (it == pending.end()) {
            continue;
        }
        std::unique_ptr<Operation> operation = std::move(it->second);
        pending.erase(it);
        operation->Dispose();
    }
}

// Finishes every pending load now, done or not, and empties the table.
template <class Operation>
void finishAllLoads(PendingLoads<Operation>& pending) {
    PendingLoads<Operation> all;
    all.swap(pending);
    for (auto& [key, operation] : all) {
        operation->Dispose();
    }
}

} // namespace lumenkite
