#pragma once
// An asynchronous asset load (resource store, asset bundle): the file is read and decoded on a
// worker, the asset object is created on the main thread when the frame loop completes the
// operation — never inside the call that started it.

#include "engine/assets/AssetLoaders.h"
#include "engine/async/WorkOperation.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lk {

// A file read and prepared on the worker: its asset path and the main-thread half of its load
// (empty when reading or decoding failed; the problem is logged).
struct PreparedAsset {
    std::string assetPath;
    AssetMaker make;
};
using PreparedAssets = std::vector<PreparedAsset>;

class AssetRequest final : public WorkOperation<PreparedAssets> {
public:
    // Main-thread step that turns the prepared files into the request's asset (or none).
    using Finish = std::function<std::shared_ptr<Asset>(PreparedAssets&)>;

    AssetRequest(std::function<PreparedAssets()> work, Finish finish);

    // A request with nothing to do, queued with the running player: it completes, with none, on
    // a later frame. For loads refused before they start, so callers still hear back the
    // usual way. `what` names it in messages.
    static std::shared_ptr<AssetRequest> failed(std::string_view what);

    // The loaded asset once done; none for a failed load.
    const std::shared_ptr<Asset>& asset() const { return asset_; }
    template <class T>
    std::shared_ptr<T> assetAs() const {
        return lk::assetAs<T>(asset_);
    }

    // The asset now: waits for the worker and finishes the load on this (the main) thread when
    // the frame loop has not done so yet; the operation itself still completes, and its
    // handlers run, from the frame loop.
    std::shared_ptr<Asset> waitForAsset();

private:
    bool onWorkDone(PreparedAssets& prepared) override;

    Finish finish_;
    std::shared_ptr<Asset> asset_;
    bool finished_ = false;
};

// Queues `request` with the running player, so it completes on a later frame. Without a running
// player it cannot complete: an error is logged (callers can still use waitForAsset()).
void queueAssetOperation(const std::shared_ptr<AsyncOperation>& request, std::string_view what);

} // namespace lk
