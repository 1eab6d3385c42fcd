/*
 * Carries an asset load from its worker step to a finishing step that turns the prepared files
 * into one asset. Finishing happens once, whether the frame loop or a waiting caller gets there
 * first, and the finished flag makes later rounds keep the result.
 */
#include "engine/assets/AssetRequest.h"

#include "engine/log/Log.h"
#include "engine/player/Player.h"

#include <exception>

namespace lk {

AssetRequest::AssetRequest(std::function<PreparedAssets()> work, Finish finish)
    : WorkOperation<PreparedAssets>([work = std::move(work)]() -> PreparedAssets {
          try {
              return work();
          } catch (const std::exception& e) {
              log::error("An asset load failed on its worker: {}", e.what());
          }
          // An empty list still reaches the finish step, so a failed worker does not leave the
          // request hanging.
          return {};
      }),
      finish_(std::move(finish)) {}

bool AssetRequest::onWorkDone(PreparedAssets& prepared) {
    if (!finished_) {
        finished_ = true;
        try {
            asset_ = finish_(prepared);
        } catch (const std::exception& e) {
            log::error("An asset load failed: {}", e.what());
        }
        // Dropping the function and the prepared files frees whatever they captured, even while
        // callers keep the request.
        finish_ = nullptr;
        prepared.clear();
        setProgress(1);
    }
    return true;
}

std::shared_ptr<Asset> AssetRequest::waitForAsset() {
    if (!finished_) {
        waitForWork();
        poll();
    }
    return asset_;
}

std::shared_ptr<AssetRequest> AssetRequest::failed(std::string_view what) {
    auto request = std::make_shared<AssetRequest>([] { return PreparedAssets{}; },
                                                  [](PreparedAssets&) { return nullptr; });
    queueAssetOperation(request, what);
    return request;
}

void queueAssetOperation(const std::shared_ptr<AsyncOperation>& request, std::string_view what) {
    if (Player* player = Player::current()) {
        player->addOperation(request);
        return;
    }
    log::error("{}: no player is running, so the asynchronous load cannot complete", what);
}

} // namespace lk
