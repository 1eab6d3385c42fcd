/*
 * Decodes the record count that opens a table's bytes.
 */
#include "tables/BeanList.h"

#include <fmt/format.h>

namespace lumenkite::TableTool {

std::int32_t readBeanCount(const LocalBean::Raws& raws) {
    if (!raws || raws->size() < 4) {
        throw TableReadError(
            fmt::format("binary table: {} bytes hold no record count", raws ? raws->size() : 0));
    }
    // Read as unsigned so that a byte of 0x80 or more is not sign-extended over the higher bits.
    const auto* bytes = reinterpret_cast<const unsigned char*>(raws->data());
    const std::uint32_t count = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                                (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
    // 00 00 01 02 gives 258; FF FF FF FF gives -1, which readBeanList treats as no records.
    return static_cast<std::int32_t>(count);
}

} // namespace lumenkite::TableTool
