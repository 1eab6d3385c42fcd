#pragma once
// One bundle for the content update to download.

#include <string>

namespace lumenkite {

struct ResUpdateItem {
    std::string ResName; // the file name in the bundle folder and "Name" in the version record
    std::string ResUrl;  // where its bytes are downloaded from
    std::string ResHash; // "Hash": the MD5 of the file, 32 lower-case hex digits
    float ResSize = 0;   // "Size": bytes, as the server's record gives them
};

} // namespace lumenkite
