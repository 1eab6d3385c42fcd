/*
 * Steps through UTF-8 text by character and decides which characters a content type lets in.
 * Positions are byte offsets, while counts and limits are in characters. filterText rebuilds a
 * string by offering each decoded character to acceptsCharacter as if it were typed at the end of
 * what has been kept so far.
 */
#include "engine/ui/widgets/TextEditing.h"

#include "engine/text/Utf8.h"

namespace lk {

namespace {

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

} // namespace

std::size_t nextCharacter(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return text.size();
    }
    // Moves on by at least one byte, so loops end even on malformed text, and by at most four, the
    // longest UTF-8 sequence.
    std::size_t i = at + 1;
    while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i])) && i - at < 4) {
        ++i;
    }
    return i;
}

std::size_t previousCharacter(std::string_view text, std::size_t at) {
    if (at == 0 || text.empty()) {
        return 0;
    }
    std::size_t i = std::min(at, text.size()) - 1;
    // Backs over continuation bytes to the lead byte: from offset 2 in the two-byte "é" it reaches
    // 0.
    while (i > 0 && isContinuation(static_cast<unsigned char>(text[i])) && at - i < 4) {
        --i;
    }
    return i;
}

std::size_t characterCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i = nextCharacter(text, i)) {
        ++n;
    }
    return n;
}

char32_t decodeAt(std::string_view text, std::size_t at) {
    std::size_t end = nextCharacter(text, at);
    auto decoded = text::decodeUtf8(text.substr(at, end - at));
    if (!decoded || decoded.value().size() != 1) {
        // Malformed bytes become the replacement character, which acceptsCharacter refuses, so
        // filterText drops them.
        return U'\uFFFD';
    }
    return decoded.value()[0];
}

bool acceptsCharacter(ContentType type, std::string_view text, std::size_t caret, char32_t c) {
    if (c < 0x20 || c == 0x7F || c == U'\uFFFD') {
        return false;
    }
    switch (type) {
    case ContentType::Standard:
        return true;
    case ContentType::Alphanumeric:
        return isDigit(c) || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    case ContentType::IntegerNumber:
    case ContentType::DecimalNumber:
        break;
    }
    // Nothing goes in front of a leading minus sign.
    if (caret == 0 && !text.empty() && text[0] == '-') {
        return false;
    }
    if (isDigit(c)) {
        return true;
    }
    if (c == U'-') {
        return caret == 0;
    }
    return c == U'.' && type == ContentType::DecimalNumber &&
           text.find('.') == std::string_view::npos;
}

std::string filterText(ContentType type, std::string_view text, int limit) {
    std::string out;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); i = nextCharacter(text, i)) {
        // Only kept characters count towards the limit, and zero or less means no limit. "a1b2c3"
        // as IntegerNumber with limit 2 gives "12".
        if (limit > 0 && kept >= static_cast<std::size_t>(limit)) {
            break;
        }
        char32_t c = decodeAt(text, i);
        if (acceptsCharacter(type, out, out.size(), c)) {
            out.append(text.substr(i, nextCharacter(text, i) - i));
            ++kept;
        }
    }
    return out;
}

} // namespace lk
