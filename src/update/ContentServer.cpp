/*
 * Chooses the address an update downloads from, then works out which bundles it has to fetch from
 * there. The address is taken from the first source that is set and is checked before use. The
 * server's record is parsed, validated item by item and compared with the local hashes, and each
 * item that needs fetching gets its URL built along the way. No state is kept between calls, and
 * the first bad item fails the whole list, so a caller gets a complete list or an error.
 */
#include "update/ContentServer.h"

#include "engine/web/WebUrl.h"
#include "resources/BundleFileName.h"
#include "update/VersionDocument.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <set>

namespace lumenkite {

namespace {

// The length test also refuses an empty text, for which find_first_not_of alone would report
// nothing wrong. Upper-case digits are refused because updateList compares hashes as plain text,
// where "AB" and "ab" differ.
bool isHashText(std::string_view hash) {
    return hash.size() == 32 && hash.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string withoutTrailingSlashes(std::string_view address) {
    while (address.ends_with('/')) {
        address.remove_suffix(1);
    }
    return std::string(address);
}

} // namespace

lk::Result<std::optional<std::string>>
ContentServer::resolveAddress(std::string_view option, std::string_view projectSetting,
                              const lk::app::EnvironmentLookup& env) {
    std::string_view value;
    std::string source;
    const char* fromEnvironment = env(kEnvironmentVariable);
    // An environment variable that is set but empty counts as unset and lets the project setting
    // through. `source` is kept only so that an error can say which setting to correct.
    if (!option.empty()) {
        value = option;
        source = "--content-url";
    } else if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
        value = fromEnvironment;
        source = std::string("$") + kEnvironmentVariable;
    } else if (!projectSetting.empty()) {
        value = projectSetting;
        source = "\"contentServer\" in ProjectSettings/project.json";
    } else {
        return std::optional<std::string>();
    }
    // Only the chosen value is checked. A malformed option is an error even when the environment
    // holds a good address; there is no fall back to the next source.
    if (auto checked = lk::web::checkUrl(value); !checked) {
        return lk::makeError(source + ": " + checked.error());
    }
    return std::optional<std::string>(withoutTrailingSlashes(value));
}

std::string ContentServer::fileUrl(std::string_view address, std::string_view platform,
                                   std::string_view file) {
    std::string url = withoutTrailingSlashes(address);
    url += '/';
    url += platform;
    url += '/';
    // Only the file name is encoded; address and platform go in as given. "my map.bundle" becomes
    // "my%20map.bundle", and a UTF-8 letter becomes one %XX group per byte. The cast matters
    // because std::isalnum is undefined for a negative char.
    for (char c : file) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            url += c;
        } else {
            url += fmt::format("%{:02X}", u);
        }
    }
    return url;
}

lk::Result<std::vector<ResUpdateItem>>
ContentServer::updateList(std::string_view serverRecord, std::string_view recordUrl,
                          const std::map<std::string, std::string>& localHashes,
                          const std::function<bool(const std::string& name)>& present,
                          std::string_view address, std::string_view platform) {
    auto document = version::parse(serverRecord, recordUrl);
    if (!document) {
        return lk::makeError(document.error());
    }
    const pugi::xml_node root = (*document)->document_element();
    if (std::string_view(root.name()) != version::kRoot) {
        return lk::makeError(fmt::format("{}: the document element is <{}>, not <{}>", recordUrl,
                                         root.name(), version::kRoot));
    }
    std::vector<ResUpdateItem> list;
    std::set<std::string> seen;
    for (pugi::xml_node item : root.children(version::kItem)) {
        const pugi::xml_attribute name = item.attribute("Name");
        const pugi::xml_attribute hash = item.attribute("Hash");
        const pugi::xml_attribute size = item.attribute("Size");
        const std::string where =
            fmt::format("{}: the BundleItem at byte {}", recordUrl, item.offset_debug());
        if (name.empty() || hash.empty() || size.empty()) {
            return lk::makeError(where + " lacks one of Name, Hash and Size");
        }
        // Runs before the name is used in a URL or handed to `present`.
        if (std::string reason = unsafeBundleFileNameReason(name.value()); !reason.empty()) {
            return lk::makeError(
                fmt::format("{} names the bundle \"{}\": {}", where, name.value(), reason));
        }
        if (!isHashText(hash.value())) {
            return lk::makeError(fmt::format(
                "{} (\"{}\") has the Hash \"{}\", not 32 lower-case hex digits (an MD5)", where,
                name.value(), hash.value()));
        }
        const std::string_view sizeText = size.value();
        float bytes = 0;
        // The parse has to consume the whole text: "12kb" would otherwise pass as 12. from_chars
        // also accepts "inf" and "nan", and a NaN is not below 0, hence the separate isfinite
        // test.
        const auto parsed = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(),
                                            bytes, std::chars_format::general);
        if (parsed.ec != std::errc{} || parsed.ptr != sizeText.data() + sizeText.size() ||
            !std::isfinite(bytes) || bytes < 0) {
            return lk::makeError(
                fmt::format("{} (\"{}\") has the Size \"{}\", not a number of bytes", where,
                            name.value(), sizeText));
        }
        // Names are recorded before the comparison below, so a repeat is an error even when the
        // first entry was up to date and left out of the list.
        if (!seen.insert(name.value()).second) {
            return lk::makeError(
                fmt::format("{}: the bundle \"{}\" is listed twice", recordUrl, name.value()));
        }
        auto local = localHashes.find(name.value());
        // `present` is asked last, only for a bundle whose recorded hash already matches; in the
        // other cases the bundle is downloaded whatever the answer.
        if (local != localHashes.end() && local->second == hash.value() && present(name.value())) {
            continue;
        }
        list.push_back(
            {name.value(), fileUrl(address, platform, name.value()), hash.value(), bytes});
    }
    return list;
}

} // namespace lumenkite
