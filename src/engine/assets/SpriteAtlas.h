#pragma once
// A sprite atlas asset, and the request the engine makes when content needs an atlas that no
// loaded content provides (the game answers it by loading the atlas itself).
//
// An atlas file (.spriteatlas) is a small JSON descriptor naming sprites in one or more
// pictures:
//
//   {"format": "lumenkite-atlas", "version": 1,
//    "pictures": [{"path": "Assets/Art/UI/ui.png",
//                  "sprites": [{"name": "btn", "rect": [0, 0, 32, 16], "pivot": [0.5, 0.5]}]}]}
//
// "rect" is [x, y, width, height] in pixels from the picture's top-left corner and must lie
// inside the picture; "pivot" is optional ([0.5, 0.5]). The pictures are the atlas's
// dependencies, found by their project paths through the store or bundle loading the atlas.

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"
#include "engine/reflect/TypeOf.h"
#include "engine/text/Result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

class SpriteAtlas : public Asset {
    LK_CLASS(SpriteAtlas, Asset)
public:
    SpriteAtlas() = default;
    // An atlas known by its sprite names only (made in code).
    SpriteAtlas(std::string assetPath, std::vector<std::string> spriteNames);
    // An atlas with its sprites; `picturePaths` are the pictures it was made from.
    SpriteAtlas(std::string assetPath, std::vector<std::shared_ptr<Sprite>> sprites,
                std::vector<std::string> picturePaths);

    const std::vector<std::string>& spriteNames() const { return spriteNames_; }
    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return sprites_; }
    // The sprite named `name`, or null.
    std::shared_ptr<Sprite> sprite(std::string_view name) const;

    std::vector<std::string> dependencies() const override { return picturePaths_; }

protected:
    void releaseContent() override;

private:
    std::vector<std::string> spriteNames_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
    std::vector<std::string> picturePaths_;
};

// The atlas descriptor file, as read and written.
inline constexpr std::string_view kAtlasFormat = "lumenkite-atlas";
inline constexpr std::int64_t kAtlasFormatVersion = 1;

struct AtlasSpriteEntry {
    std::string name;
    PixelRect rect;
    Vec2 pivot{0.5f, 0.5f};
};
struct AtlasPictureEntry {
    std::string path;
    std::vector<AtlasSpriteEntry> sprites;
};
struct AtlasDescriptor {
    std::vector<AtlasPictureEntry> pictures;
};

Result<AtlasDescriptor> parseAtlasDescriptor(std::string_view text);
std::string writeAtlasDescriptor(const AtlasDescriptor& atlas);
// Builds the atlas, taking each picture from `pictures` (as a Sprite). A picture that cannot be
// found, a sprite outside its picture and a repeated sprite name are logged and left out; the
// dependencies stay those of the descriptor.
std::shared_ptr<SpriteAtlas> buildSpriteAtlas(const AtlasDescriptor& atlas, std::string assetPath,
                                              AssetResolver* pictures);

// How content files name a sprite of an atlas: "atlas:" + the atlas's name (its file name
// without ".spriteatlas") + "/" + the sprite's name, e.g. "atlas:ui_common/btn". The atlas is
// found by name when the file is read (SpriteAtlasRequests::findSprite), so content does not
// say where the atlas lives, and packing does not follow the reference.
inline constexpr std::string_view kAtlasSpritePrefix = "atlas:";
struct AtlasSpriteName {
    std::string atlas;
    std::string sprite;
};
// The parts of "atlas:NAME/SPRITE" (split at the first '/'; both parts non-empty), or none.
std::optional<AtlasSpriteName> parseAtlasSpriteReference(std::string_view text);
// The reference of a sprite taken from an atlas (its asset path is the atlas's), or none for a
// sprite of its own picture.
std::optional<std::string> atlasSpriteReference(const Sprite& sprite);

// The atlas-request event, and the atlases the engine knows to be loaded.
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

    // Records a loaded atlas under its name (weakly: it stays loaded only while held). Atlas
    // files read by buildSpriteAtlas are recorded; atlases made in code may be.
    static void noteLoaded(const std::shared_ptr<SpriteAtlas>& atlas);
    // The loaded atlas of that name still held by someone (the one recorded last), or null.
    static std::shared_ptr<SpriteAtlas> loaded(std::string_view atlasName);

    // The sprite `spriteName` of the atlas `atlasName`: taken from the loaded atlas of that
    // name, or, when no loaded content provides the atlas, from the atlas the request handlers
    // deliver during the call (which is recorded as loaded). Null, with a warning, when there is
    // no such atlas or it has no such sprite. Main thread.
    static std::shared_ptr<Sprite> findSprite(const std::string& atlasName,
                                              const std::string& spriteName);
};

} // namespace lk
