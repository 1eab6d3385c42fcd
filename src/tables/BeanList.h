#pragma once
// Reading a whole binary table file into records: the count, then that many records back to
// back. Shared by the table models and the table tools.

#include "tables/BeanStore.h"
#include "tables/LocalBean.h"
#include "tables/TableReadError.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lumenkite::TableTool {

// The file's first four bytes as a big-endian signed count; throws when there are fewer.
std::int32_t readBeanCount(const LocalBean::Raws& raws);

// Appends the records of the file in `store` to `beans` in file order; they refer to the store,
// which must outlive them. A failure throws out of the record that could not be read whole; the
// records before it are already in `beans`. A count of 0 or less reads nothing. Returns the
// position after the last record read.
template <class T>
std::int32_t readBeanList(BeanStore& store, std::vector<T>& beans) {
    const LocalBean::Raws& raws = store.bytes();
    const std::int32_t count = readBeanCount(raws);
    // Every record takes at least its two length bytes, so the data bounds what a count can
    // make us reserve.
    const std::size_t room = (raws->size() - 4) / 2;
    beans.reserve(beans.size() + std::min(static_cast<std::size_t>(std::max(count, 0)), room));
    std::int32_t position = 4;
    for (std::int32_t i = 0; i < count; ++i) {
        // Read in place; a record that cannot be read whole does not stay.
        T& bean = beans.emplace_back();
        try {
            position = bean.readFromBytes(store, position);
        } catch (...) {
            beans.pop_back();
            throw;
        }
    }
    return position;
}

} // namespace lumenkite::TableTool
