// Assets for scripts: lk.Asset and the kinds scripts load by type name (text, sprites, sprite
// atlases, object templates).

#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/serialize/ObjectTemplate.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"

namespace lumenkite {

// Registers the asset classes with the Lua state, each binder statement pairing a C++ type with
// its script name and its base. lk.Asset names lk.Object as base and the four kinds below it name
// lk.Asset, so assetPath is declared once for them. The members are getters and methods that take
// the asset as const, so these bindings give scripts no setter for an asset's data.
void bindEngineAssets(lua_State* L) {
    lua::ClassBinder<lk::Asset>(L, "lk.Asset")
        .base<lk::Object>()
        .getter("assetPath", &lk::Asset::assetPath);
    // text builds a std::string, so the value handed to the bridge owns its characters instead of
    // pointing into the asset.
    lua::ClassBinder<lk::TextAsset>(L, "lk.TextAsset")
        .base<lk::Asset>()
        .getter("text", [](const lk::TextAsset& t) { return std::string(t.text()); })
        .getter("bytes", &lk::TextAsset::bytes);
    lua::ClassBinder<lk::Sprite>(L, "lk.Sprite")
        .base<lk::Asset>()
        .getter("width", &lk::Sprite::width)
        .getter("height", &lk::Sprite::height)
        .getter("pivot", &lk::Sprite::pivot);
    // spriteCount is the size of the spriteNames list, so the two getters agree.
    lua::ClassBinder<lk::SpriteAtlas>(L, "lk.SpriteAtlas")
        .base<lk::Asset>()
        .getter("spriteNames", &lk::SpriteAtlas::spriteNames)
        .getter("spriteCount", [](const lk::SpriteAtlas& a) { return a.spriteNames().size(); })
        // The sprite of that name, or nil.
        .method("GetSprite",
                [](const lk::SpriteAtlas& a, const std::string& name) { return a.sprite(name); });
    lua::ClassBinder<lk::ObjectTemplate>(L, "lk.ObjectTemplate")
        .base<lk::Asset>()
        .method("Instantiate", [](const lk::ObjectTemplate& t) { return t.instantiate(); });
}

} // namespace lumenkite
