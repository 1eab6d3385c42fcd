#pragma once
// A sprite atlas asset, and the request the engine makes when content needs an atlas that no
// loaded content provides (the game answers it by loading the atlas itself).

#include "engine/assets/Asset.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lk {

class SpriteAtlas : public Asset {
public:
    using Base = Asset;
    using LkSelf = SpriteAtlas;
    static constexpr const char* lkTypeName = "SpriteAtlas";
    static const RecordDesc& staticClass();
    const RecordDesc& classDesc() const override;

    SpriteAtlas() = default;
    SpriteAtlas(std::string assetPath, std::vector<std::string> spriteNames)
        : Asset(std::move(assetPath)), spriteNames_(std::move(spriteNames)) {}

    const std::vector<std::string>& spriteNames() const { return spriteNames_; }

private:
    std::vector<std::string> spriteNames_;
};

// The atlas-request event.
class SpriteAtlasRequests {
public:
    using Callback = std::function<void(std::shared_ptr<SpriteAtlas>)>;
    using Handler = std::function<void(const std::string& atlasName, const Callback& deliver)>;
    using HandlerId = std::uint64_t;

    static HandlerId addHandler(Handler handler);
    static void removeHandler(HandlerId id);
    // Asks the handlers for the atlas `atlasName`; each may deliver it (or none) through
    // `deliver`. Returns false when nobody handles atlas requests.
    static bool request(const std::string& atlasName, const Callback& deliver);
};

} // namespace lk
