/*
 * Turns the JSON text of a sprite atlas into sprites cut from shared pictures, and finds those
 * sprites again by atlas and sprite name. Text passes through parseAtlasDescriptor, which refuses
 * malformed input outright, then through buildSpriteAtlas, which logs and leaves out what does not
 * fit the real pictures. A built atlas is recorded in a process-wide list of weak pointers under a
 * mutex. findSprite looks there first and turns to the registered handlers only when that list has
 * no live atlas of the name.
 */
#include "engine/assets/SpriteAtlas.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace lk {

SpriteAtlas::SpriteAtlas(std::string assetPath, std::vector<std::string> spriteNames)
    : Asset(std::move(assetPath)), spriteNames_(std::move(spriteNames)) {
    // The parameter has been moved from and hides the accessor of the same name, hence this->.
    // "Assets/UI/ui_common.spriteatlas" gives the name "ui_common", under which content refers to
    // the atlas.
    setName(std::filesystem::path(this->assetPath()).stem().string());
}

SpriteAtlas::SpriteAtlas(std::string assetPath, std::vector<std::shared_ptr<Sprite>> sprites,
                         std::vector<std::string> picturePaths)
    : Asset(std::move(assetPath)), sprites_(std::move(sprites)),
      picturePaths_(std::move(picturePaths)) {
    setName(std::filesystem::path(this->assetPath()).stem().string());
    // Each pointer must be non-null. spriteNames_ ends up in the same order as sprites_.
    for (const auto& s : sprites_) {
        spriteNames_.push_back(s->name());
    }
}

std::shared_ptr<Sprite> SpriteAtlas::sprite(std::string_view name) const {
    // The first match wins. An atlas from buildSpriteAtlas has unique names, but the constructors
    // do not check for repeats.
    for (const auto& s : sprites_) {
        if (s->name() == name) {
            return s;
        }
    }
    return nullptr;
}

// picturePaths_ is kept, so dependencies() gives the same answer after an unload. Sprites that
// others still hold live on through their own shared pointers.
void SpriteAtlas::releaseContent() {
    sprites_.clear();
    spriteNames_.clear();
}

namespace {

using Json = nlohmann::json;

Error bad(std::string_view where, std::string_view what) {
    return makeError(fmt::format("{}: {}", where, what));
}

// Accepts only JSON integers that fit an int; 3.0 is a floating-point value and is refused. On
// failure `out` is left as it was.
bool readInt(const Json& v, int& out) {
    if (!v.is_number_integer()) {
        return false;
    }
    // Large unsigned values must be compared as unsigned: 18446744073709551615 read as a signed
    // 64-bit number would become -1 and pass the range test below.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return false;
        }
        out = static_cast<int>(u);
        return true;
    }
    auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<int>(i);
    return true;
}

Result<AtlasSpriteEntry> readSprite(const Json& entry, const std::string& where) {
    if (!entry.is_object()) {
        return bad(where, "a sprite must be an object");
    }
    AtlasSpriteEntry out;
    auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        return bad(where, "\"name\" must be a non-empty string");
    }
    out.name = name->get<std::string>();
    auto rect = entry.find("rect");
    // The order of the tests matters: the type and size are known to be right before the four
    // elements are indexed.
    if (rect == entry.end() || !rect->is_array() || rect->size() != 4 ||
        !readInt((*rect)[0], out.rect.x) || !readInt((*rect)[1], out.rect.y) ||
        !readInt((*rect)[2], out.rect.width) || !readInt((*rect)[3], out.rect.height)) {
        return bad(where, "\"rect\" must be [x, y, width, height] in whole pixels");
    }
    if (out.rect.x < 0 || out.rect.y < 0 || out.rect.width <= 0 || out.rect.height <= 0) {
        return bad(where, "\"rect\" needs x, y >= 0 and a positive width and height");
    }
    // Without a "pivot" the entry keeps its default of (0.5, 0.5). Values outside 0 to 1 are
    // accepted.
    if (auto pivot = entry.find("pivot"); pivot != entry.end()) {
        if (!pivot->is_array() || pivot->size() != 2 || !(*pivot)[0].is_number() ||
            !(*pivot)[1].is_number()) {
            return bad(where, "\"pivot\" must be [x, y]");
        }
        out.pivot = {(*pivot)[0].get<float>(), (*pivot)[1].get<float>()};
    }
    return out;
}

// Checks only the right and bottom edges; negative x and y are refused earlier, in readSprite. The
// sums are made in 64 bits because x = 2147483647 with width 1 would overflow an int. In a picture
// 256 wide, x = 224 with width 32 ends exactly at 256 and fits, while x = 225 does not.
bool insidePicture(PixelRect r, const Picture& p) {
    return static_cast<std::int64_t>(r.x) + r.width <= p.width &&
           static_cast<std::int64_t>(r.y) + r.height <= p.height;
}

} // namespace

Result<AtlasDescriptor> parseAtlasDescriptor(std::string_view text) {
    // The false argument turns exceptions off, so a syntax error comes back as a discarded value.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return makeError("not valid JSON");
    }
    // The object test must come first, since value() throws on other types. The key is compared as
    // a Json value, so a missing "format" (null) or one of the wrong type is simply unequal
    // instead of throwing.
    if (!root.is_object() || root.value("format", Json()) != kAtlasFormat) {
        return makeError(
            fmt::format("not an atlas file (\"format\" must be \"{}\")", kAtlasFormat));
    }
    if (root.value("version", Json()) != kAtlasFormatVersion) {
        return makeError(
            fmt::format("unsupported version (this reader reads version {})", kAtlasFormatVersion));
    }
    auto pictures = root.find("pictures");
    if (pictures == root.end() || !pictures->is_array()) {
        return makeError("\"pictures\" must be an array");
    }
    AtlasDescriptor out;
    // The first bad entry fails the whole file. `where` grows into a path such as
    // "pictures[0].sprites[2]", so the error points at the entry.
    for (std::size_t i = 0; i < pictures->size(); ++i) {
        const Json& p = (*pictures)[i];
        std::string where = fmt::format("pictures[{}]", i);
        if (!p.is_object()) {
            return bad(where, "a picture must be an object");
        }
        auto path = p.find("path");
        if (path == p.end() || !path->is_string() || path->get_ref<const std::string&>().empty()) {
            return bad(where, "\"path\" must be a non-empty string");
        }
        AtlasPictureEntry picture;
        picture.path = path->get<std::string>();
        auto sprites = p.find("sprites");
        if (sprites == p.end() || !sprites->is_array()) {
            return bad(where, "\"sprites\" must be an array");
        }
        for (std::size_t j = 0; j < sprites->size(); ++j) {
            Result<AtlasSpriteEntry> sprite =
                readSprite((*sprites)[j], fmt::format("{}.sprites[{}]", where, j));
            if (!sprite) {
                return makeError(sprite.error());
            }
            picture.sprites.push_back(std::move(*sprite));
        }
        out.pictures.push_back(std::move(picture));
    }
    return out;
}

std::string writeAtlasDescriptor(const AtlasDescriptor& atlas) {
    // ordered_json keeps keys in the order they are added, whereas the plain json type sorts them.
    // Names and paths must be valid UTF-8, as dump() throws on anything else.
    nlohmann::ordered_json root;
    root["format"] = kAtlasFormat;
    root["version"] = kAtlasFormatVersion;
    root["pictures"] = nlohmann::ordered_json::array();
    for (const AtlasPictureEntry& p : atlas.pictures) {
        nlohmann::ordered_json picture;
        picture["path"] = p.path;
        picture["sprites"] = nlohmann::ordered_json::array();
        for (const AtlasSpriteEntry& s : p.sprites) {
            nlohmann::ordered_json sprite;
            sprite["name"] = s.name;
            sprite["rect"] = {s.rect.x, s.rect.y, s.rect.width, s.rect.height};
            sprite["pivot"] = {s.pivot.x, s.pivot.y};
            picture["sprites"].push_back(std::move(sprite));
        }
        root["pictures"].push_back(std::move(picture));
    }
    return root.dump(2) + "\n";
}

std::shared_ptr<SpriteAtlas> buildSpriteAtlas(const AtlasDescriptor& atlas, std::string assetPath,
                                              AssetResolver* pictures) {
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<std::string> paths;
    std::unordered_set<std::string> names;
    for (const AtlasPictureEntry& p : atlas.pictures) {
        // Recorded before the lookup, so a picture that cannot be found still counts as a
        // dependency.
        paths.push_back(p.path);
        std::shared_ptr<Sprite> whole;
        // With no resolver every picture counts as missing, and the result is an atlas without
        // sprites, not null.
        if (pictures != nullptr) {
            whole =
                std::dynamic_pointer_cast<Sprite>(pictures->resolve(p.path, Sprite::staticClass()));
        }
        if (!whole || !whole->picture()) {
            log::error("Atlas '{}': the picture '{}' cannot be found; its {} sprites are left out",
                       assetPath, p.path, p.sprites.size());
            continue;
        }
        for (const AtlasSpriteEntry& s : p.sprites) {
            // Tested before the name is claimed, so a sprite left out for its rect does not block
            // a later, valid one of the same name.
            if (!insidePicture(s.rect, *whole->picture())) {
                log::error("Atlas '{}': the sprite '{}' lies outside its picture '{}' ({}x{}); "
                           "left out",
                           assetPath, s.name, p.path, whole->width(), whole->height());
                continue;
            }
            // `names` spans all pictures, because a sprite is looked up by name alone; the first
            // one keeps the name.
            if (!names.insert(s.name).second) {
                log::error("Atlas '{}': a second sprite named '{}'; left out", assetPath, s.name);
                continue;
            }
            // The sprite carries the atlas's path instead of the picture's, which is how
            // atlasSpriteReference recognizes it.
            sprites.push_back(
                std::make_shared<Sprite>(s.name, assetPath, whole->picture(), s.rect, s.pivot));
        }
    }
    // assetPath may be moved only here: the loop above needs it for each sprite and log message.
    auto built =
        std::make_shared<SpriteAtlas>(std::move(assetPath), std::move(sprites), std::move(paths));
    SpriteAtlasRequests::noteLoaded(built);
    return built;
}

// "atlas:ui/icons/gold" gives atlas "ui" and sprite "icons/gold", since only the first slash
// splits. "atlas:ui", "atlas:/btn" and "atlas:ui/" give none.
std::optional<AtlasSpriteName> parseAtlasSpriteReference(std::string_view text) {
    if (!text.starts_with(kAtlasSpritePrefix)) {
        return std::nullopt;
    }
    text.remove_prefix(kAtlasSpritePrefix.size());
    const std::size_t slash = text.find('/');
    if (slash == 0 || slash == std::string_view::npos || slash + 1 == text.size()) {
        return std::nullopt;
    }
    return AtlasSpriteName{std::string(text.substr(0, slash)), std::string(text.substr(slash + 1))};
}

// The inverse of parseAtlasSpriteReference: sprite "btn" from "Assets/UI/ui_common.spriteatlas"
// becomes "atlas:ui_common/btn". A file stem holds no slash, so the first slash in the result is
// the separator. The extension must match exactly, including case.
std::optional<std::string> atlasSpriteReference(const Sprite& sprite) {
    const std::filesystem::path path(sprite.assetPath());
    if (path.extension() != ".spriteatlas") {
        return std::nullopt;
    }
    return std::string(kAtlasSpritePrefix) + path.stem().string() + "/" + sprite.name();
}

namespace {
struct Registered {
    SpriteAtlasRequests::HandlerId id;
    SpriteAtlasRequests::Handler handler;
};
// Made on first use, so handlers can be registered during static initialization. Unlike the atlas
// list it has no lock.
std::vector<Registered>& handlers() {
    static std::vector<Registered> list;
    return list;
}
SpriteAtlasRequests::HandlerId nextId = 1;
} // namespace

SpriteAtlasRequests::HandlerId SpriteAtlasRequests::addHandler(Handler handler) {
    HandlerId id = nextId++;
    handlers().push_back({id, std::move(handler)});
    return id;
}

void SpriteAtlasRequests::removeHandler(HandlerId id) {
    std::erase_if(handlers(), [id](const Registered& r) { return r.id == id; });
}

// Each handler is called, even after an earlier one has delivered. The result tells whether there
// were handlers, not whether an atlas arrived. A handler removed during the call is still in the
// snapshot and still runs.
bool SpriteAtlasRequests::request(const std::string& atlasName, const Callback& deliver) {
    // A copy: a handler may add or remove handlers.
    std::vector<Registered> snapshot = handlers();
    for (const Registered& r : snapshot) {
        r.handler(atlasName, deliver);
    }
    return !snapshot.empty();
}

namespace {
// Loaded atlases by name, held weakly. Atlases may be built where a bundle or store decodes
// them, so the list is locked.
struct LoadedAtlases {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::weak_ptr<SpriteAtlas>>> atlases;
};
LoadedAtlases& loadedAtlases() {
    static LoadedAtlases list;
    return list;
}
} // namespace

void SpriteAtlasRequests::noteLoaded(const std::shared_ptr<SpriteAtlas>& atlas) {
    if (!atlas) {
        return;
    }
    LoadedAtlases& list = loadedAtlases();
    std::lock_guard lock(list.mutex);
    // Dropping dead entries on each addition keeps the list from growing with every load. Live
    // atlases of the same name stay side by side.
    std::erase_if(list.atlases, [](const auto& entry) { return entry.second.expired(); });
    list.atlases.emplace_back(atlas->name(), atlas);
}

std::shared_ptr<SpriteAtlas> SpriteAtlasRequests::loaded(std::string_view atlasName) {
    LoadedAtlases& list = loadedAtlases();
    std::lock_guard lock(list.mutex);
    // Newest first. When the newest atlas of a name has expired or is being destroyed, the search
    // goes on to an older one.
    for (auto it = list.atlases.rbegin(); it != list.atlases.rend(); ++it) {
        if (it->first != atlasName) {
            continue;
        }
        std::shared_ptr<SpriteAtlas> atlas = it->second.lock();
        if (atlas && !atlas->isDestroying()) { // an unloaded atlas has no sprites any more
            return atlas;
        }
    }
    return nullptr;
}

std::shared_ptr<Sprite> SpriteAtlasRequests::findSprite(const std::string& atlasName,
                                                        const std::string& spriteName) {
    std::shared_ptr<SpriteAtlas> atlas = loaded(atlasName);
    if (!atlas) {
        // loaded() has released the list's mutex by now, so a handler may build an atlas, which
        // locks it again in noteLoaded. The callback refers to a local variable, so handlers must
        // call it before they return. The first non-null delivery is kept; loading an atlas
        // without delivering it does not count here.
        const bool handled = request(atlasName, [&atlas](std::shared_ptr<SpriteAtlas> delivered) {
            if (delivered && !atlas) {
                atlas = std::move(delivered);
            }
        });
        if (!atlas) {
            log::warning("Sprite atlas '{}' is not loaded and {}", atlasName,
                         handled ? "the atlas request delivered none"
                                 : "nothing answers atlas requests");
            return nullptr;
        }
        // Needed for delivered atlases made in code; one from buildSpriteAtlas is merely listed
        // twice. It is recorded under its own name, so if that differs from atlasName the next
        // call asks the handlers again.
        noteLoaded(atlas);
    }
    std::shared_ptr<Sprite> sprite = atlas->sprite(spriteName);
    if (!sprite) {
        log::warning("Sprite atlas '{}' has no sprite '{}'", atlasName, spriteName);
    }
    return sprite;
}

} // namespace lk
