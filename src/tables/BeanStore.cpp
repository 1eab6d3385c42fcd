#include "tables/BeanStore.h"

#include <algorithm>
#include <utility>

namespace lumenkite::TableTool {

namespace {

// The first block: about what the lists of a table of short texts take (a 16-byte view for a
// text of some 10 bytes in the file); the blocks after it grow from there.
std::size_t firstBlockSize(const LocalBean::Raws& bytes) {
    return std::max<std::size_t>(bytes ? bytes->size() : 0, 1024);
}

} // namespace

BeanStore::BeanStore(LocalBean::Raws bytes)
    : bytes_(std::move(bytes)), memory_(firstBlockSize(bytes_)) {}

} // namespace lumenkite::TableTool
