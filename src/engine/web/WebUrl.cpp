/*
 * Judges and shortens URLs purely as text; nothing is resolved or decoded. Checking and logging
 * both find the host part through authorityOf(), so they agree on where it ends and on what counts
 * as a user name.
 */
#include "engine/web/WebUrl.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace lk::web {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The part after "scheme://" up to the first '/', '?' or '#'.
std::string_view authorityOf(std::string_view rest) {
    // find_first_of gives npos when no delimiter follows, and min turns that into the full length:
    // "host:80/a" gives "host:80", and "host" stays whole.
    return rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size()));
}

} // namespace

Result<void> checkUrl(std::string_view url) {
    const std::size_t sep = url.find("://");
    if (sep == std::string_view::npos) {
        return makeError("not an absolute URL (only http:// and https:// URLs are accepted)");
    }
    const std::string scheme = lower(url.substr(0, sep));
    if (scheme != "http" && scheme != "https") {
        return makeError(fmt::format(
            "the scheme '{}' is not accepted (only http:// and https:// URLs are)", scheme));
    }
    std::string_view authority = authorityOf(url.substr(sep + 3));
    // The last '@' counts, so "u:p@x@host" leaves "host".
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    // ":8080" has a port but no host.
    if (authority.empty() || authority.front() == ':') {
        return makeError("the URL names no host");
    }
    const bool hasControl = std::any_of(url.begin(), url.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // pass for control characters.
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
    });
    if (hasControl) {
        return makeError("the URL contains spaces or control characters");
    }
    return {};
}

std::string loggableUrl(std::string_view url) {
    url = url.substr(0, std::min(url.find_first_of("?#"), url.size()));
    const std::size_t sep = url.find("://");
    if (sep == std::string_view::npos) {
        return std::string(url);
    }
    const std::string_view rest = url.substr(sep + 3);
    const std::string_view authority = authorityOf(rest);
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) {
        return std::string(url);
    }
    // The authority is the beginning of rest, so the position found in one is valid in the other.
    return std::string(url.substr(0, sep + 3)) + std::string(rest.substr(at + 1));
}

} // namespace lk::web
