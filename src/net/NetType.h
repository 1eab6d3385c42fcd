#pragma once
// Which transport NetWorkMgr::Init creates.

#include <cstdint>

namespace lumenkite {

enum class NetType : std::int32_t {
    Socket = 0,
    Http = 1,
};

} // namespace lumenkite
