#pragma once
// Hash sets and maps keyed by paths (entry names, asset paths), looked up by std::string_view
// without making a string. Every load looks a path up in several of them: hashing it once
// each beats comparing its long shared prefix ("Assets/AssetBundle/...") down a tree.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace lk {

struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const noexcept {
        return std::hash<std::string_view>{}(path);
    }
};

template <class Value>
using PathMap = std::unordered_map<std::string, Value, PathHash, std::equal_to<>>;
using PathSet = std::unordered_set<std::string, PathHash, std::equal_to<>>;

} // namespace lk
