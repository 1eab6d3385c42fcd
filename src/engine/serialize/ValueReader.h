#pragma once
// Reading one reflected value (any ValueKind) from its JSON form in a scene or template file.
//
// A value is first checked, which reports the first problem and changes nothing, and only then
// applied, which cannot fail. So a bad value — however deep in a list or record — leaves the
// whole field at its default, and each problem is reported once.

#include "engine/assets/Asset.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/serialize/ReadReport.h"
#include "engine/serialize/SceneDocument.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace lk {

// The objects and components of one file by their ids there.
struct FileIds {
    std::unordered_map<std::int64_t, Object*> objects;
    // Ids of entries that were not loaded (unknown type …), for clearer messages.
    std::unordered_set<std::int64_t> skipped;
};

class ValueReader {
public:
    ValueReader(const FileIds& ids, AssetResolver* assets, ReadReport& report)
        : ids_(ids), assets_(assets), report_(report) {}

    // Reports the first problem of `value` as a `type` at `path`; true when it can be applied.
    bool check(const TypeDesc& type, const SceneJson& value, const std::string& path);
    // Stores a checked value into `dst`.
    void apply(const TypeDesc& type, void* dst, const SceneJson& value);

private:
    // With a null `dst` only checks (and reports); otherwise stores without reporting.
    bool read(const TypeDesc& type, void* dst, const SceneJson& value, const std::string& path);
    bool readInteger(ValueKind kind, void* dst, const SceneJson& value, const std::string& path);
    bool readFloats(float* dst, std::size_t n, const SceneJson& value, const std::string& path);
    bool readObjectRef(const TypeDesc& type, void* dst, const SceneJson& value,
                       const std::string& path);
    bool readAssetRef(const TypeDesc& type, void* dst, const SceneJson& value,
                      const std::string& path);
    bool fail(void* dst, const std::string& path, std::string_view message);
    std::shared_ptr<Asset> resolve(const std::string& assetPath, const RecordDesc& cls);

    const FileIds& ids_;
    AssetResolver* assets_;
    ReadReport& report_;
    std::map<std::pair<std::string, const RecordDesc*>, std::shared_ptr<Asset>> assetCache_;
};

// A short description of a JSON value's type for messages ("a string", "an array of 2" …).
std::string describeJson(const SceneJson& value);

} // namespace lk
