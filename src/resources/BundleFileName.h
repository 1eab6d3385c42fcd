#pragma once
// The rule for a bundle name that comes from outside (a content server's version record, a
// manifest): it must be a plain file name inside the bundle folder.

#include <string>
#include <string_view>

namespace lumenkite {

// Why `name` cannot be a bundle file name, or empty when it can. Refused: the empty name, any
// '/' or '\', "." and "..", names beginning with '.' (hidden; the folder's own temporary and
// partial files are named so), control characters, names over 255 bytes, and "Version.xml"
// (the version record's own name).
std::string unsafeBundleFileNameReason(std::string_view name);

} // namespace lumenkite
