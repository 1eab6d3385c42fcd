#include "engine/assets/AssetLoadChain.h"

#include <algorithm>
#include <vector>

namespace lk {

namespace {

// Loads are nested calls on one thread (a worker only prepares bytes and loads nothing it refers
// to), so one stack per thread describes the chain.
thread_local std::vector<std::string> loading;

} // namespace

AssetLoadGuard::AssetLoadGuard(std::string_view assetPath) {
    auto first = std::find(loading.begin(), loading.end(), assetPath);
    if (first != loading.end()) {
        for (auto it = first; it != loading.end(); ++it) {
            cycle_ += *it;
            cycle_ += " -> ";
        }
        cycle_ += assetPath;
        return;
    }
    loading.emplace_back(assetPath);
    entered_ = true;
}

AssetLoadGuard::~AssetLoadGuard() {
    if (entered_) {
        loading.pop_back();
    }
}

} // namespace lk
