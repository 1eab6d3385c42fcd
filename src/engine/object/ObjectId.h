#pragma once

#include <cstdint>

namespace lk {

// Identifies one engine object for its whole life and is never reused: the low half is a slot
// in the object registry, the high half the slot's generation when the object was made.
using ObjectId = std::uint64_t;
inline constexpr ObjectId kNoObject = 0;

} // namespace lk
