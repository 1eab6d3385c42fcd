#include "engine/serialize/ValueWriter.h"

#include "engine/assets/Asset.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/log/Log.h"
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <memory>
#include <optional>

namespace lk {

namespace {

SceneJson nonFinite(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    return value > 0 ? "inf" : "-inf";
}

template <class T>
T load(const void* src) {
    T value;
    std::memcpy(&value, src, sizeof(value));
    return value;
}

SceneJson integerToJson(ValueKind kind, const void* src) {
    switch (kind) {
    case ValueKind::Int8:
        return load<std::int8_t>(src);
    case ValueKind::Int16:
        return load<std::int16_t>(src);
    case ValueKind::Int32:
        return load<std::int32_t>(src);
    case ValueKind::Int64:
        return load<std::int64_t>(src);
    case ValueKind::UInt8:
        return load<std::uint8_t>(src);
    case ValueKind::UInt16:
        return load<std::uint16_t>(src);
    case ValueKind::UInt32:
        return load<std::uint32_t>(src);
    default:
        return load<std::uint64_t>(src);
    }
}

std::size_t floatCount(ValueKind kind) {
    switch (kind) {
    case ValueKind::Vec2:
        return 2;
    case ValueKind::Vec3:
        return 3;
    default:
        return 4;
    }
}

} // namespace

SceneJson floatToJson(float value) {
    if (!std::isfinite(value)) {
        return nonFinite(value);
    }
    // The shortest decimal that reads back as this float ("0.1", not "0.10000000149011612"),
    // held as the double nearest to it; the reader narrows that double to the float again.
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof(text) - 1, value);
    if (ec == std::errc()) {
        *end = '\0';
        double shortest = std::strtod(text, nullptr);
        if (static_cast<float>(shortest) == value) {
            return shortest;
        }
    }
    return static_cast<double>(value); // exact, only longer
}

SceneJson doubleToJson(double value) {
    if (!std::isfinite(value)) {
        return nonFinite(value);
    }
    return value; // the JSON writer prints the shortest digits that read back exactly
}

SceneJson ValueWriter::write(const TypeDesc& type, const void* src, const std::string& path) const {
    switch (type.kind) {
    case ValueKind::Bool:
        return *static_cast<const bool*>(src);
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::UInt8:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64:
        return integerToJson(type.kind, src);
    case ValueKind::Enum:
        return integerToJson(type.enumUnderlying, src);
    case ValueKind::Float:
        return floatToJson(*static_cast<const float*>(src));
    case ValueKind::Double:
        return doubleToJson(*static_cast<const double*>(src));
    case ValueKind::String:
        return *static_cast<const std::string*>(src);
    case ValueKind::OptionalString: {
        const auto& text = *static_cast<const std::optional<std::string>*>(src);
        return text ? SceneJson(*text) : SceneJson(nullptr);
    }
    case ValueKind::Vec2:
    case ValueKind::Vec3:
    case ValueKind::Vec4:
    case ValueKind::Quat:
    case ValueKind::Color: {
        SceneJson out = SceneJson::array();
        const auto* floats = static_cast<const unsigned char*>(src);
        for (std::size_t i = 0; i < floatCount(type.kind); ++i) {
            out.push_back(floatToJson(load<float>(floats + i * sizeof(float))));
        }
        return out;
    }
    case ValueKind::List: {
        SceneJson out = SceneJson::array();
        const TypeDesc& element = type.element();
        std::size_t n = type.list.size(src);
        for (std::size_t i = 0; i < n; ++i) {
            out.push_back(write(element, type.list.at(const_cast<void*>(src), i),
                                fmt::format("{}[{}]", path, i)));
        }
        return out;
    }
    case ValueKind::Record: {
        SceneJson out = SceneJson::object();
        for (const FieldDesc& f : type.record().fields) {
            out[f.name] = write(f.type(), f.in(src), fmt::format("{}.{}", path, f.name));
        }
        return out;
    }
    case ValueKind::ObjectRef: {
        Object* target = type.ref.get(src);
        if (target == nullptr) {
            return nullptr;
        }
        auto it = fileIds_.find(target->id());
        if (it == fileIds_.end()) {
            log::warning("{}: {}: '{}' is not among the saved objects; written as null", source_,
                         path, target->name());
            return nullptr;
        }
        return it->second;
    }
    case ValueKind::AssetRef: {
        std::shared_ptr<Asset> asset = type.assetRef.get(src);
        if (!asset) {
            return nullptr;
        }
        if (const auto* sprite = dynamic_cast<const Sprite*>(asset.get())) {
            if (std::optional<std::string> reference = atlasSpriteReference(*sprite)) {
                return *reference; // found again by the atlas's name when read
            }
        }
        if (asset->assetPath().empty()) {
            log::warning("{}: {}: the asset '{}' has no asset path; written as null", source_, path,
                         asset->name());
            return nullptr;
        }
        return asset->assetPath();
    }
    }
    return nullptr;
}

} // namespace lk
