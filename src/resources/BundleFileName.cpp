/*
 * Tests a proposed bundle file name against one rule after another and returns the text of the
 * first rule it breaks.
 */
#include "resources/BundleFileName.h"

#include "resources/AssetUtility.h"

namespace lumenkite {

std::string unsafeBundleFileNameReason(std::string_view name) {
    if (name.empty()) {
        return "the name is empty";
    }
    if (name.size() > 255) {
        return "the name is longer than 255 bytes";
    }
    if (name.find_first_of("/\\") != std::string_view::npos) {
        return "a bundle name is a file name, not a path";
    }
    if (name.front() == '.') {
        return "a bundle name cannot begin with '.'";
    }
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would count
        // as control characters and non-ASCII names would be refused.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            return "the name contains a control character";
        }
    }
    if (name == AssetUtility::VersionFileName) {
        return "the name is the version record's";
    }
    return {};
}

} // namespace lumenkite
