/*
 * Builds the loader of each built-in asset kind and registers it under its extensions, together
 * with the asset classes. Pictures alone have a worker half, which decodes the bytes and hands the
 * result to a maker; the other kinds do all their work in the main-thread load. Registration uses
 * the registry it is given, because it runs inside the constructor of the single instance: asking
 * for that instance here would re-enter its initialisation.
 */
#include "engine/assets/AssetKinds.h"

#include "engine/assets/Picture.h"
#include "engine/assets/RecordAsset.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/serialize/ObjectTemplate.h"

namespace lk {

namespace {

AssetLoader textLoader() {
    AssetLoader l;
    l.assetClass = &TextAsset::staticClass();
    l.load = [](std::string_view bytes, const std::string& path, AssetResolver*) {
        return std::make_shared<TextAsset>(path, std::string(bytes));
    };
    return l;
}

AssetLoader pictureLoader() {
    AssetLoader l;
    l.assetClass = &Sprite::staticClass();
    l.prepare = [](std::string bytes, const std::string& path) -> AssetMaker {
        // This half may run on a worker, so it touches only the bytes and the decoded picture; the
        // sprite is created in the returned maker.
        Result<Picture> picture = decodePicture(bytes);
        if (!picture) {
            log::error("Sprite '{}' cannot be loaded: {}", path, picture.error());
            return {};
        }
        // A std::function must be copyable, and holding the picture by shared pointer lets copies
        // of the maker share one set of pixels. The sprite receives the same pointer.
        auto shared = std::make_shared<const Picture>(std::move(*picture));
        return [shared, path](AssetResolver*) { return std::make_shared<Sprite>(path, shared); };
    };
    // The direct load reuses a copy of the worker half, so both routes decode alike. The maker is
    // tested first because calling an empty std::function throws.
    l.load = [prepare = l.prepare](std::string_view bytes, const std::string& path,
                                   AssetResolver* assets) -> std::shared_ptr<Asset> {
        AssetMaker make = prepare(std::string(bytes), path);
        return make ? make(assets) : nullptr;
    };
    return l;
}

AssetLoader atlasLoader() {
    AssetLoader l;
    l.assetClass = &SpriteAtlas::staticClass();
    l.load = [](std::string_view bytes, const std::string& path,
                AssetResolver* assets) -> std::shared_ptr<Asset> {
        Result<AtlasDescriptor> atlas = parseAtlasDescriptor(bytes);
        if (!atlas) {
            log::error("Atlas '{}' cannot be loaded: {}", path, atlas.error());
            return nullptr;
        }
        return buildSpriteAtlas(*atlas, path, assets);
    };
    return l;
}

AssetLoader templateLoader() {
    AssetLoader l;
    l.assetClass = &ObjectTemplate::staticClass();
    l.load = [](std::string_view bytes, const std::string& path, AssetResolver* assets) {
        return std::shared_ptr<Asset>(parseObjectTemplate(bytes, path, assets));
    };
    return l;
}

AssetLoader recordLoader() {
    AssetLoader l;
    // The concrete class is known only after reading the file, so the loader names the common
    // base; mayBeOfClass then cannot rule out a record file when some subclass of Asset is wanted.
    l.assetClass = &Asset::staticClass();
    l.load = [](std::string_view bytes, const std::string& path,
                AssetResolver* assets) -> std::shared_ptr<Asset> {
        Result<std::shared_ptr<Asset>> asset = readRecordAsset(bytes, path, assets);
        if (!asset) {
            log::error("{}", asset.error());
            return nullptr;
        }
        return *asset;
    };
    return l;
}

} // namespace

void registerBuiltinAssetLoaders(AssetLoaders& loaders) {
    for (const char* ext : {".lua", ".json", ".txt", ".xml", ".bytes", ".csv"}) {
        loaders.add(ext, textLoader());
    }
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
        loaders.add(ext, pictureLoader());
    }
    loaders.add(".spriteatlas", atlasLoader());
    loaders.add(".template", templateLoader());
    loaders.add(".asset", recordLoader());

    ClassRegistry& classes = ClassRegistry::instance();
    classes.add<Asset>();
    classes.add<TextAsset>();
    classes.add<Sprite>();
    classes.add<SpriteAtlas>();
    classes.add<ObjectTemplate>();
}

} // namespace lk
