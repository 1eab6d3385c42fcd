// The bundle file naming rule (docs/bundle-naming.md): lower-case ASCII letters, digits and '-'
// stand for themselves; every other byte of the name's UTF-8 text is written as '_' and two
// lower-case hex digits; ".bundle" follows. The mapping is one-to-one, so two different names
// never share a file, and the result has no upper-case letter, so a case-folding file system
// cannot merge two of them either.

#include "engine/text/Md5.h"
#include "resources/AssetUtility.h"

#include <array>

namespace lumenkite {

namespace {

constexpr std::string_view kSuffix = ".bundle";
// Longest escaped text kept before a long name is shortened (file names stop at 255 bytes).
constexpr std::size_t kLongestBody = 200;

bool keptAsIs(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

void escapeByte(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('_');
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0xF]);
}

// Windows reserves these device names, whatever the extension.
bool isReservedDeviceName(std::string_view body) {
    static constexpr std::array<std::string_view, 4> kPlain = {"con", "prn", "aux", "nul"};
    for (std::string_view name : kPlain) {
        if (body == name) {
            return true;
        }
    }
    return body.size() == 4 && (body.starts_with("com") || body.starts_with("lpt")) &&
           body[3] >= '0' && body[3] <= '9';
}

} // namespace

std::string AssetUtility::BundleNameFormat(std::optional<std::string_view> str) {
    if (!str || str->empty()) {
        return std::string();
    }
    std::string body;
    body.reserve(str->size() * 3);
    for (char c : *str) {
        if (keptAsIs(c)) {
            body.push_back(c);
        } else {
            escapeByte(body, static_cast<unsigned char>(c));
        }
    }
    if (isReservedDeviceName(body)) {
        // Escaping the first letter too keeps the name decodable, and so still one-to-one.
        std::string escaped;
        escapeByte(escaped, static_cast<unsigned char>(body.front()));
        body = escaped + body.substr(1);
    }
    if (body.size() > kLongestBody) {
        // "_x" never occurs in a short name ('_' is always followed by two hex digits), so a
        // shortened name cannot equal a short one; the digest of the whole name tells
        // shortened names apart.
        body = body.substr(0, kLongestBody) + "_x" + lk::text::md5Hex(*str);
    }
    return body + std::string(kSuffix);
}

} // namespace lumenkite
