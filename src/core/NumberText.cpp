#include "core/NumberText.h"

#include <charconv>
#include <cstring>

namespace lumenkite::number {

namespace {

template <class F>
void appendShortestImpl(std::string& out, F value, bool forcePoint) {
    // 32 bytes hold the longest shortest form of a double ("-2.2250738585072014e-308").
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec; // cannot fail: the buffer is large enough for every finite value
    const std::size_t n = static_cast<std::size_t>(end - buffer);
    out.append(buffer, n);
    if (forcePoint && std::memchr(buffer, '.', n) == nullptr &&
        std::memchr(buffer, 'e', n) == nullptr) {
        out.append(".0", 2);
    }
}

} // namespace

void appendShortest(std::string& out, float value) {
    appendShortestImpl(out, value, false);
}
void appendShortest(std::string& out, double value) {
    appendShortestImpl(out, value, false);
}
void appendWithPoint(std::string& out, float value) {
    appendShortestImpl(out, value, true);
}
void appendWithPoint(std::string& out, double value) {
    appendShortestImpl(out, value, true);
}

} // namespace lumenkite::number
