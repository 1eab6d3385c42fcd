#pragma once
// Brings the addressable content up to date in two calls, for an update screen:
//
//   AssetUpdater::CheckUpdate([](int code, std::int64_t bytes) { ... });   // catalogs + size
//   AssetUpdater::DownloadUpdate([](float progress) { ... });             // once per frame
//
// Both run as stepped tasks on an AssetUpdaterInstance of a scene object "AssetUpdater" of their
// own (a new one for every check; not kept across scene changes, so a scene change ends them).
//
// A check reports ErrorCode::none and the bytes still to download. When an operation of the
// addressable system fails during a check, the failure is logged with its text and the check
// callback receives the code of the step that failed and a size of 0, so a failed check never
// looks like a success; the keys and size of that check are left empty, and a later
// DownloadUpdate does nothing.

#include "engine/addressable/Operation.h"
#include "engine/object/Handle.h"
#include "engine/scene/Behaviour.h"
#include "engine/task/Task.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumenkite {

// The code passed to the check callback.
enum class ErrorCode : std::int32_t {
    none = 0,
    initializeFailed = 1,    // the catalog could not be read
    checkCatalogFailed = 2,  // the content server's catalog hash could not be fetched or read
    updateCatalogFailed = 3, // a changed catalog could not be downloaded, checked or stored
    downloadSizeFailed = 4,  // the download size could not be found
};

// The host of the updater's stepped tasks; it has nothing of its own.
class AssetUpdaterInstance : public lk::Behaviour {
    LK_CLASS(AssetUpdaterInstance, lk::Behaviour)
};

class AssetUpdater {
public:
    AssetUpdater() = delete;

    static inline std::function<void(std::int32_t, std::int64_t)> mCheckCallBack;
    static inline std::function<void(float)> mDownloadCallBack;
    static inline lk::Handle<lk::Behaviour> mono;
    static inline std::optional<std::vector<std::string>> mAssetKeys;
    static inline std::int64_t mDownloadSize = 0;

    static void CheckUpdate(std::function<void(std::int32_t, std::int64_t)> callback);
    static void DownloadUpdate(std::function<void(float)> callback);

    static lk::Task BeginCheck();
    static lk::Task BeginDownload();

private:
    static AssetUpdaterInstance* newHost();
    // Logs the failed step, reports its code and gives true when `handle` failed.
    static bool failed(const lk::addressable::OperationHandle& handle, ErrorCode code,
                       const char* step);
};

} // namespace lumenkite
