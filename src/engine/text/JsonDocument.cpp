#include "engine/text/JsonDocument.h"

#include <algorithm>
#include <fmt/format.h>

namespace lk {

TextLocation locationOfByte(std::string_view text, std::size_t offset) {
    TextLocation at;
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
    }
    return at;
}

namespace {

// nlohmann's message is "[json.exception.parse_error.101] parse error at line 1, column 5:
// syntax error while parsing value - ..."; the part after the position is the reason.
std::string reasonOf(const nlohmann::json::parse_error& e) {
    std::string_view what = e.what();
    if (std::size_t column = what.find(", column "); column != std::string_view::npos) {
        if (std::size_t colon = what.find(": ", column); colon != std::string_view::npos) {
            return std::string(what.substr(colon + 2));
        }
    }
    if (std::size_t bracket = what.find("] "); bracket != std::string_view::npos) {
        return std::string(what.substr(bracket + 2));
    }
    return std::string(what);
}

} // namespace

Result<nlohmann::json> parseJsonDocument(std::string_view text, std::string_view fileName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is the 1-based position of the last character read: the one at fault.
        TextLocation at = locationOfByte(text, e.byte > 0 ? e.byte - 1 : 0);
        return Error{fmt::format("{}:{}:{}: {}", fileName, at.line, at.column, reasonOf(e))};
    } catch (const nlohmann::json::exception& e) {
        // Found while parsing but no syntax error: a number too large for a double ("1e331").
        std::string_view what = e.what();
        std::size_t bracket = what.find("] ");
        return Error{
            fmt::format("{}: {}", fileName,
                        bracket == std::string_view::npos ? what : what.substr(bracket + 2))};
    }
}

} // namespace lk
