#pragma once
// The memory of the records read from one table file: the file's bytes, which the records'
// texts show, and the blocks that hold the records' lists. A read allocates a few large blocks
// instead of a heap block per list, and they all go at once with the store, without a walk over
// the records' texts.
//
// Records read into a store refer to it: keep the store while they are used (a copy of a record
// holds its own texts and may outlive it).

#include "tables/LocalBean.h"

#include <cstddef>
#include <memory_resource>
#include <span>
#include <type_traits>

namespace lumenkite::TableTool {

class BeanStore {
public:
    explicit BeanStore(LocalBean::Raws bytes);
    BeanStore(const BeanStore&) = delete;
    BeanStore& operator=(const BeanStore&) = delete;

    const LocalBean::Raws& bytes() const { return bytes_; }

    // Room for `count` values of E, which need no destructor; kept until the store goes.
    template <class E>
    std::span<E> allocate(std::size_t count) {
        static_assert(std::is_trivially_destructible_v<E>);
        void* memory = memory_.allocate(count * sizeof(E), alignof(E));
        return {static_cast<E*>(memory), count};
    }

private:
    LocalBean::Raws bytes_;
    std::pmr::monotonic_buffer_resource memory_;
};

} // namespace lumenkite::TableTool
