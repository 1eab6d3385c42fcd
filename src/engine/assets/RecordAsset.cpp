/*
 * Converts between JSON text and a reflected asset object, with the class description deciding
 * which fields exist and where they lie in memory. Reading checks the envelope and the class
 * before it creates anything, then fills the new object field by field and finally tells it that
 * loading is done. Problems in the envelope end the read with an error, while an unknown key or
 * field just goes into the report. Writing walks the same descriptions in the other direction.
 */
#include "engine/assets/RecordAsset.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/FieldWalk.h"
#include "engine/serialize/ReadReport.h"
#include "engine/serialize/SceneDocument.h"
#include "engine/serialize/ValueReader.h"
#include "engine/serialize/ValueWriter.h"

#include <filesystem>
#include <fmt/format.h>
#include <unordered_map>

namespace lk {

namespace {

// Searches from the class itself up through its bases, so a field of a derived class hides one of
// the same name further up. The declaring level is returned too, because the field's address is
// worked out from that level's part of the object.
std::pair<const RecordDesc*, const FieldDesc*> findField(const RecordDesc& cls,
                                                         std::string_view name) {
    for (const RecordDesc* level = &cls; level != nullptr; level = level->base) {
        if (const FieldDesc* f = level->findField(name)) {
            return {level, f};
        }
    }
    return {nullptr, nullptr};
}

Error failure(const std::string& assetPath, std::string_view what) {
    return makeError(fmt::format("Record asset '{}' cannot be read: {}", assetPath, what));
}

} // namespace

Result<std::shared_ptr<Asset>> readRecordAsset(std::string_view text, const std::string& assetPath,
                                               AssetResolver* assets) {
    // With exceptions switched off, malformed text gives a discarded value instead of throwing.
    SceneJson root = SceneJson::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return failure(assetPath, "not valid JSON");
    }
    // The object test must come first, since value() throws on other JSON types. A missing key
    // yields null, which differs from the expected text and so fails like a wrong one.
    if (!root.is_object() || root.value("format", SceneJson()) != kRecordAssetFormat) {
        return failure(assetPath, fmt::format("\"format\" must be \"{}\"", kRecordAssetFormat));
    }
    if (root.value("version", SceneJson()) != kRecordAssetFormatVersion) {
        return failure(assetPath, fmt::format("unsupported version (this reader reads version {})",
                                              kRecordAssetFormatVersion));
    }
    auto type = root.find("type");
    if (type == root.end() || !type->is_string()) {
        return failure(assetPath, "\"type\" must be a class name");
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const RecordDesc* cls = ClassRegistry::instance().find(typeName);
    if (cls == nullptr) {
        return failure(assetPath, fmt::format("no class named '{}' is registered", typeName));
    }
    // All three conditions matter: the cast below needs an Asset, and an abstract or otherwise
    // uncreatable class has no create function to call.
    if (!cls->isClass || !cls->derivesFrom(Asset::staticClass()) || cls->create == nullptr) {
        return failure(assetPath,
                       fmt::format("'{}' is not an asset class that can be created", typeName));
    }
    const SceneJson* fields = nullptr;
    if (auto it = root.find("fields"); it != root.end()) {
        if (!it->is_object()) {
            return failure(assetPath, "\"fields\" must be an object");
        }
        fields = &*it;
    }

    // create() hands over a raw pointer that this function owns, so it is deleted by hand if the
    // cast fails and passed to the shared pointer otherwise.
    Object* created = cls->create();
    auto* made = dynamic_cast<Asset*>(created);
    if (made == nullptr) {
        delete created;
        return failure(assetPath, fmt::format("'{}' did not make an asset", typeName));
    }
    std::shared_ptr<Asset> asset(made);
    asset->setAssetPath(assetPath);
    // The name is the file name without folder and extension: "Assets/data/sword.asset" gives
    // "sword".
    asset->setName(std::filesystem::path(assetPath).stem().string());

    ReadReport report(assetPath);
    for (const auto& [key, value] : root.items()) {
        if (key != "format" && key != "version" && key != "type" && key != "fields") {
            report.warning(key, "unknown key; ignored");
        }
    }
    if (fields != nullptr) {
        // The file format has no object ids, so the value reader gets an empty table.
        FileIds noIds;
        ValueReader values(noIds, assets, report);
        for (const auto& [key, value] : fields->items()) {
            std::string fieldPath = "fields." + key;
            auto [level, field] = findField(*cls, key);
            if (field == nullptr) {
                report.warning(fieldPath,
                               fmt::format("{} has no field '{}'; ignored", typeName, key));
                continue;
            }
            const TypeDesc& fieldType = field->type();
            // Checking the whole value before applying it means that a rejected one leaves the
            // field as create() set it, and the loop goes on with the next field.
            if (values.check(fieldType, value, fieldPath)) {
                values.apply(fieldType, field->in(level->fromObject(asset.get())), value);
            }
        }
    }
    // This runs even when the file has no "fields", and must stay after the loop so that the asset
    // sees its final values.
    asset->onAfterLoad();
    return asset;
}

std::string writeRecordAsset(const Asset& asset) {
    const RecordDesc& cls = asset.classDesc();
    SceneJson root = SceneJson::object();
    root["format"] = kRecordAssetFormat;
    root["version"] = kRecordAssetFormatVersion;
    root["type"] = cls.name;
    SceneJson fields = SceneJson::object();
    std::unordered_map<ObjectId, std::int64_t> noIds;
    // The writer is given a source label; an asset without a path is identified by its name
    // instead.
    std::string source = asset.assetPath().empty() ? asset.name() : asset.assetPath();
    ValueWriter values(noIds, source);
    // The field walk takes a mutable object, hence the cast; the callback itself just passes each
    // address to the writer.
    forEachField(cls, const_cast<Asset&>(asset), [&](const FieldDesc& f, void* at) {
        fields[f.name] = values.write(f.type(), at, "fields." + f.name);
    });
    root["fields"] = std::move(fields);
    return root.dump(2) + "\n";
}

} // namespace lk
