#pragma once
// Where the content update downloads from, and the list of bundles it downloads.
//
// A content server serves, per device platform, the folder `lumenkite pack --server-dir DIR`
// writes: DIR/<Platform>/Version.xml and the bundles beside it. Its address is a setting:
//   --content-url URL (run, update) > $LK_CONTENT_URL > "contentServer" in
//   ProjectSettings/project.json
// and the files are <address>/<Platform>/<file>.

#include "engine/app/Application.h"
#include "engine/text/Result.h"
#include "update/ResUpdateItem.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenkite {

class ContentServer {
public:
    ContentServer() = delete;

    // The address the running process downloads from; none when nothing sets one. Set by the
    // host from the three sources above (see resolveAddress).
    static inline std::optional<std::string> Address;

    static constexpr const char* kEnvironmentVariable = "LK_CONTENT_URL";

    // The first of `option`, the environment variable and `projectSetting` that is not empty;
    // an error when it is not an absolute http:// or https:// URL (it names the source).
    static lk::Result<std::optional<std::string>>
    resolveAddress(std::string_view option, std::string_view projectSetting,
                   const lk::app::EnvironmentLookup& env = lk::app::processEnvironment());

    // <address>/<platform>/<file>, the file name percent-encoded where it needs to be.
    static std::string fileUrl(std::string_view address, std::string_view platform,
                               std::string_view file);

    // The bundles to download: every item of the server's record (in its order) whose Hash
    // differs from `localHashes` (name → hash), that the local record lacks, or whose file
    // `present` says is missing. Bundles only the local record lists are left alone. An error
    // when the server's record is not one: another root, an item without Name, Hash or Size, a
    // name that is not a plain bundle file name, a hash that is not 32 hex digits, a size that
    // is not a finite number of bytes, a name listed twice.
    static lk::Result<std::vector<ResUpdateItem>>
    updateList(std::string_view serverRecord, std::string_view recordUrl,
               const std::map<std::string, std::string>& localHashes,
               const std::function<bool(const std::string& name)>& present,
               std::string_view address, std::string_view platform);
};

} // namespace lumenkite
