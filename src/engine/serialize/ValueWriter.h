#pragma once
// Writing one reflected value (any ValueKind) in its JSON form for scene and template files.
//
// Floats are written with the fewest digits that read back to the same float; numbers JSON
// cannot hold are written as the strings "nan", "inf" and "-inf", which the reader accepts.

#include "engine/object/ObjectId.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/serialize/SceneDocument.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace lk {

class ValueWriter {
public:
    // `fileIds` maps the engine ids of the saved objects and components to their ids in the file;
    // references to anything else are written as null with a warning naming `source`.
    ValueWriter(const std::unordered_map<ObjectId, std::int64_t>& fileIds, std::string source)
        : fileIds_(fileIds), source_(std::move(source)) {}

    SceneJson write(const TypeDesc& type, const void* src, const std::string& path) const;

private:
    struct Visit; // the calls of visitValue
    SceneJson reference(const TypeDesc& type, const void* src, const std::string& path) const;

    const std::unordered_map<ObjectId, std::int64_t>& fileIds_;
    std::string source_;
};

SceneJson floatToJson(float value);
SceneJson doubleToJson(double value);

} // namespace lk
