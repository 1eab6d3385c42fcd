/*
 * Encodes reflected values as JSON, the counterpart of ValueReader. A visitor receives the value
 * as its C++ type and builds the matching JSON; lists and records call back into the writer for
 * their parts, extending the path used in warnings. Object references become file ids taken from a
 * table the caller has filled beforehand, and asset references become strings. A reference that
 * cannot be expressed is written as null with a warning, so one bad reference does not stop the
 * save.
 */
#include "engine/serialize/ValueWriter.h"

#include "engine/assets/Asset.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/log/Log.h"
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/reflect/VisitValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <type_traits>

namespace lk {

namespace {

SceneJson nonFinite(double value) {
    // NaN has to be tested first: it compares false with 0 and would otherwise come out as "-inf".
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

// These counts must agree with the reader, which refuses an array of any other length.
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
    // One byte is held back for the terminator that strtod needs, as to_chars does not write one.
    auto [end, ec] = std::to_chars(text, text + sizeof(text) - 1, value);
    if (ec == std::errc()) {
        *end = '\0';
        double shortest = std::strtod(text, nullptr);
        // Confirms that text, double and float agree. For 0.1f the text is "0.1", its double
        // narrows to 0.1f again, and that double is returned. Should the round trip miss, the
        // plain widening below is used.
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

// One call per C++ type of value.
struct ValueWriter::Visit {
    // Both members are references, so a Visit is only good for the duration of the write() call
    // that creates it.
    const ValueWriter& w;
    const std::string& path;

    // An exact non-template overload wins over the integral template below, so booleans are
    // written as true or false.
    SceneJson scalar(const TypeDesc&, const bool& v) { return v; }
    template <class I>
    requires std::is_integral_v<I> SceneJson scalar(const TypeDesc&, const I& v) { return v; }
    SceneJson scalar(const TypeDesc&, const float& v) { return floatToJson(v); }
    SceneJson scalar(const TypeDesc&, const double& v) { return doubleToJson(v); }
    SceneJson scalar(const TypeDesc&, const std::string& v) { return v; }
    SceneJson scalar(const TypeDesc&, const std::optional<std::string>& v) {
        // An absent string becomes null, which stays distinct from an empty one.
        return v ? SceneJson(*v) : SceneJson(nullptr);
    }
    SceneJson vector(const TypeDesc& type, const void* src) {
        SceneJson out = SceneJson::array();
        const auto* floats = static_cast<const unsigned char*>(src);
        for (std::size_t i = 0; i < floatCount(type.kind); ++i) {
            // Each float is loaded from its byte offset, so one function serves all vector types
            // without casting to any of them.
            out.push_back(floatToJson(load<float>(floats + i * sizeof(float))));
        }
        return out;
    }
    SceneJson list(const TypeDesc& type, const void* src) {
        SceneJson out = SceneJson::array();
        const TypeDesc& element = type.element();
        std::size_t n = type.list.size(src);
        for (std::size_t i = 0; i < n; ++i) {
            // at() takes a mutable list, hence the cast; the element is only read.
            out.push_back(w.write(element, type.list.at(const_cast<void*>(src), i),
                                  fmt::format("{}[{}]", path, i)));
        }
        return out;
    }
    SceneJson textList(const TypeDesc&, const TextList& texts) {
        SceneJson out = SceneJson::array();
        for (std::string_view text : texts) {
            out.push_back(std::string(text));
        }
        return out;
    }
    SceneJson record(const TypeDesc& type, const void* src) {
        SceneJson out = SceneJson::object();
        for (const FieldDesc& f : type.record().fields) {
            // Every field is written, including those that still hold their default.
            out[f.name] = w.write(f.type(), f.in(src), fmt::format("{}.{}", path, f.name));
        }
        return out;
    }
    SceneJson reference(const TypeDesc& type, const void* src) {
        return w.reference(type, src, path);
    }
};

SceneJson ValueWriter::write(const TypeDesc& type, const void* src, const std::string& path) const {
    return visitValue(type, src, Visit{*this, path});
}

SceneJson ValueWriter::reference(const TypeDesc& type, const void* src,
                                 const std::string& path) const {
    if (type.kind == ValueKind::ObjectRef) {
        Object* target = type.ref.get(src);
        if (target == nullptr) {
            return nullptr;
        }
        // The table is keyed by runtime id, so a target outside the numbered hierarchy is simply
        // not found.
        auto it = fileIds_.find(target->id());
        if (it == fileIds_.end()) {
            log::warning("{}: {}: '{}' is not among the saved objects; written as null", source_,
                         path, target->name());
            return nullptr;
        }
        return it->second;
    }
    std::shared_ptr<Asset> asset = type.assetRef.get(src);
    if (!asset) {
        return nullptr;
    }
    // The atlas form is tried before the asset path, so a sprite that has one needs no path of its
    // own and causes no warning.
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

} // namespace lk
