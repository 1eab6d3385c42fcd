#pragma once
// The path of a value inside a document ("mRoad[0][2].x"), for error messages. It is built only
// when a failure unwinds, innermost part first, so reading and writing pay nothing for it.

#include <cstddef>
#include <string>
#include <string_view>

namespace lumenkite {

class ValuePath {
public:
    void prependMember(std::string_view name) { prepend(name, {}); }
    void prependIndex(std::size_t index) { prepend("[", std::to_string(index) + "]"); }

    bool empty() const { return text_.empty(); }
    const std::string& text() const { return text_; }

private:
    void prepend(std::string_view head, std::string_view tail) {
        const bool dot = !text_.empty() && text_.front() != '[';
        std::string joined;
        joined.reserve(head.size() + tail.size() + 1 + text_.size());
        joined.append(head).append(tail);
        if (dot) {
            joined.push_back('.');
        }
        joined.append(text_);
        text_ = std::move(joined);
    }

    std::string text_;
};

} // namespace lumenkite
