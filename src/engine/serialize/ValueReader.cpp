/*
 * Decodes JSON values into reflected fields, driven by a type description. One recursive function
 * serves both passes: with a null destination it validates and reports, and with a real one it
 * stores silently, so the two passes take the same branches and cannot disagree on what is
 * acceptable. Integers, float arrays, object references and asset references have their own
 * helpers, which follow the same null-destination convention. Object references are looked up in
 * the file's id table, which therefore has to be filled before values are checked. Assets are
 * looked up through a cache that both passes share.
 */
#include "engine/serialize/ValueReader.h"

#include "engine/assets/SpriteAtlas.h"
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "engine/reflect/TypeOf.h"

#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <limits>
#include <optional>

namespace lk {

// Arrays include their length because a wrong length is itself an error for vectors: "expected an
// array of 3 numbers, found an array of 2".
std::string describeJson(const SceneJson& value) {
    switch (value.type()) {
    case SceneJson::value_t::null:
        return "null";
    case SceneJson::value_t::boolean:
        return "a boolean";
    case SceneJson::value_t::number_integer:
    case SceneJson::value_t::number_unsigned:
        return "an integer";
    case SceneJson::value_t::number_float:
        return "a number";
    case SceneJson::value_t::string:
        return "a string";
    case SceneJson::value_t::array:
        return fmt::format("an array of {}", value.size());
    case SceneJson::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

namespace {

// Limits are held as long double so that signed and unsigned kinds can be compared through one
// type.
struct IntRange {
    long double min;
    long double max;
};

IntRange rangeOf(ValueKind kind) {
    // The pointer argument is never dereferenced; it only carries the type T into the lambda.
    // Int8, for example, gives [-128, 127]. The default case below stands for UInt64.
    auto r = []<class T>(T*) -> IntRange {
        return {static_cast<long double>(std::numeric_limits<T>::min()),
                static_cast<long double>(std::numeric_limits<T>::max())};
    };
    switch (kind) {
    case ValueKind::Int8:
        return r(static_cast<std::int8_t*>(nullptr));
    case ValueKind::Int16:
        return r(static_cast<std::int16_t*>(nullptr));
    case ValueKind::Int32:
        return r(static_cast<std::int32_t*>(nullptr));
    case ValueKind::Int64:
        return r(static_cast<std::int64_t*>(nullptr));
    case ValueKind::UInt8:
        return r(static_cast<std::uint8_t*>(nullptr));
    case ValueKind::UInt16:
        return r(static_cast<std::uint16_t*>(nullptr));
    case ValueKind::UInt32:
        return r(static_cast<std::uint32_t*>(nullptr));
    default:
        return r(static_cast<std::uint64_t*>(nullptr));
    }
}

// Copies bytes instead of assigning through a T pointer, since the destination may be declared as
// another type of the same size, such as an enum stored through its underlying integer.
template <class T>
void store(void* dst, T value) {
    std::memcpy(dst, &value, sizeof(value));
}

// Stores an in-range integer as the integer type of `kind`.
void storeInteger(ValueKind kind, void* dst, std::int64_t s, std::uint64_t u, bool isSigned) {
    // The caller passes the number in both a signed and an unsigned form, and `isSigned` picks the
    // one that is valid for the target kind. The narrowing cast loses nothing because the range
    // was checked beforehand.
    auto pick = [&]<class T>(T*) {
        store<T>(dst, isSigned ? static_cast<T>(s) : static_cast<T>(u));
    };
    switch (kind) {
    case ValueKind::Int8:
        return pick(static_cast<std::int8_t*>(nullptr));
    case ValueKind::Int16:
        return pick(static_cast<std::int16_t*>(nullptr));
    case ValueKind::Int32:
        return pick(static_cast<std::int32_t*>(nullptr));
    case ValueKind::Int64:
        return pick(static_cast<std::int64_t*>(nullptr));
    case ValueKind::UInt8:
        return pick(static_cast<std::uint8_t*>(nullptr));
    case ValueKind::UInt16:
        return pick(static_cast<std::uint16_t*>(nullptr));
    case ValueKind::UInt32:
        return pick(static_cast<std::uint32_t*>(nullptr));
    default:
        return pick(static_cast<std::uint64_t*>(nullptr));
    }
}

// Numbers JSON cannot hold are written as these strings (see ValueWriter).
bool nonFiniteFromString(const SceneJson& value, double& out) {
    // The match is exact and case-sensitive, and `out` is left alone on failure. Any other string,
    // even "1.5", is not taken as a number.
    if (!value.is_string()) {
        return false;
    }
    const auto& s = value.get_ref<const std::string&>();
    if (s == "nan") {
        out = std::numeric_limits<double>::quiet_NaN();
    } else if (s == "inf") {
        out = std::numeric_limits<double>::infinity();
    } else if (s == "-inf") {
        out = -std::numeric_limits<double>::infinity();
    } else {
        return false;
    }
    return true;
}

// The result never exceeds 4, which is the size of the buffer that read() fills for vector kinds.
std::size_t componentCount(ValueKind kind) {
    switch (kind) {
    case ValueKind::Vec2:
        return 2;
    case ValueKind::Vec3:
        return 3;
    default:
        return 4; // Vec4, Quat, Color
    }
}

std::string unknownEnumName(const TypeDesc& type, const std::string& name) {
    // An enum without named values can only be given by number, so the message says that instead
    // of listing nothing. Otherwise the accepted names are listed, separated by commas.
    if (type.enumValues.empty()) {
        return fmt::format("expected an integer, found the string \"{}\" ({} values have no names)",
                           name, type.name);
    }
    std::string names;
    for (const EnumValue& v : type.enumValues) {
        names += (names.empty() ? "" : ", ") + v.name;
    }
    return fmt::format("\"{}\" is not a value of {} ({})", name, type.name, names);
}
} // namespace

// The null destination is what makes this a dry run: no field is touched, and problems go to the
// report.
bool ValueReader::check(const TypeDesc& type, const SceneJson& value, const std::string& path) {
    return read(type, nullptr, value, path);
}

// The result is dropped because the same value has already passed check(). The path can be empty
// since nothing is reported while storing.
void ValueReader::apply(const TypeDesc& type, void* dst, const SceneJson& value) {
    read(type, dst, value, std::string());
}

// Returns false in both passes, so callers can write `return fail(...)`, but reports only while
// checking. That keeps a problem from being logged a second time when storing.
bool ValueReader::fail(void* dst, const std::string& path, std::string_view message) {
    if (dst == nullptr) {
        report_.error(path, message);
    }
    return false;
}

// The caller must pass a `dst` that really points to a value of the described type, as the casts
// below rely on `type.kind` alone. The first failure ends the recursion, so one field yields at
// most one error, though it may yield several warnings.
bool ValueReader::read(const TypeDesc& type, void* dst, const SceneJson& value,
                       const std::string& path) {
    switch (type.kind) {
    case ValueKind::Bool:
        if (!value.is_boolean()) {
            return fail(dst, path,
                        fmt::format("expected a boolean, found {}", describeJson(value)));
        }
        if (dst != nullptr) {
            *static_cast<bool*>(dst) = value.get<bool>();
        }
        return true;
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::UInt8:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64:
        return readInteger(type.kind, dst, value, path);
    case ValueKind::Enum:
        if (value.is_string()) {
            // A value by its name ("ScreenSpaceOverlay") as well as by its number.
            const std::string& name = value.get_ref<const std::string&>();
            const EnumValue* named = findEnumValue(type, name);
            if (named == nullptr) {
                return fail(dst, path, unknownEnumName(type, name));
            }
            // The named value is wrapped as JSON again so that it goes through the same range
            // check and the same store width as a plain number.
            return readInteger(type.enumUnderlying, dst, SceneJson(named->value), path);
        }
        // Any integer that fits the underlying type is accepted here, even one that matches no
        // named value.
        return readInteger(type.enumUnderlying, dst, value, path);
    case ValueKind::Float:
    case ValueKind::Double: {
        double d = 0;
        if (value.is_number()) {
            d = value.get<double>();
        } else if (!nonFiniteFromString(value, d)) {
            return fail(dst, path, fmt::format("expected a number, found {}", describeJson(value)));
        }
        if (type.kind == ValueKind::Float) {
            // Doubles below halfway between the largest float and the next power of two round
            // to the largest float (the shortest text of that float is above it); beyond, they
            // would become infinite.
            constexpr double kFloatLimit = 0x1.ffffffp+127;
            // Only finite numbers are limited; the infinities and NaN that came from strings pass
            // through to the float. For example, 1e39 is refused, while "inf" is stored as
            // infinity.
            if (std::isfinite(d) && std::fabs(d) >= kFloatLimit) {
                return fail(dst, path, fmt::format("{} is out of range for a float", d));
            }
            if (dst != nullptr) {
                *static_cast<float*>(dst) = static_cast<float>(d);
            }
        } else if (dst != nullptr) {
            *static_cast<double*>(dst) = d;
        }
        return true;
    }
    case ValueKind::String:
        if (!value.is_string()) {
            return fail(dst, path, fmt::format("expected a string, found {}", describeJson(value)));
        }
        if (dst != nullptr) {
            *static_cast<std::string*>(dst) = value.get<std::string>();
        }
        return true;
    case ValueKind::OptionalString:
        if (!value.is_string() && !value.is_null()) {
            return fail(dst, path,
                        fmt::format("expected a string or null, found {}", describeJson(value)));
        }
        if (dst != nullptr) {
            // Null clears the optional, while an empty string stays a present but empty value.
            auto& out = *static_cast<std::optional<std::string>*>(dst);
            if (value.is_null()) {
                out.reset();
            } else {
                out = value.get<std::string>();
            }
        }
        return true;
    case ValueKind::Vec2:
    case ValueKind::Vec3:
    case ValueKind::Vec4:
    case ValueKind::Quat:
    case ValueKind::Color: {
        // Every vector type is a plain struct of floats in array order.
        static_assert(sizeof(Vec2) == 2 * sizeof(float) && sizeof(Vec3) == 3 * sizeof(float) &&
                      sizeof(Vec4) == 4 * sizeof(float) && sizeof(Quat) == 4 * sizeof(float) &&
                      sizeof(Color) == 4 * sizeof(float));
        std::size_t n = componentCount(type.kind);
        // Numbers are decoded into a local buffer and copied in one go, so `dst` needs no cast to
        // a particular vector type. While checking, a null pointer is handed down instead, to keep
        // the helper from storing.
        float values[4] = {};
        if (!readFloats(dst != nullptr ? values : nullptr, n, value, path)) {
            return false;
        }
        if (dst != nullptr) {
            std::memcpy(dst, values, n * sizeof(float));
        }
        return true;
    }
    case ValueKind::List: {
        if (!value.is_array()) {
            return fail(dst, path, fmt::format("expected an array, found {}", describeJson(value)));
        }
        const TypeDesc& element = type.element();
        // The list takes the length of the JSON array before its elements are stored, since each
        // element is then written in place through at(). An empty array therefore leaves an empty
        // list.
        if (dst != nullptr) {
            type.list.resize(dst, value.size());
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            void* at = dst != nullptr ? type.list.at(dst, i) : nullptr;
            // Element paths such as points[2] are built only while checking, because storing never
            // prints them.
            std::string elementPath = dst != nullptr ? path : fmt::format("{}[{}]", path, i);
            if (!read(element, at, value[i], elementPath)) {
                return false;
            }
        }
        return true;
    }
    case ValueKind::TextList: {
        // Read as the list of strings it stands for, then copied in whole.
        std::vector<std::string> texts;
        // The recursion checks each string and reports it by index; `texts` is filled only when
        // storing.
        if (!read(typeOf<std::vector<std::string>>(), dst != nullptr ? &texts : nullptr, value,
                  path)) {
            return false;
        }
        if (dst != nullptr) {
            *static_cast<TextList*>(dst) = TextList(texts);
        }
        return true;
    }
    case ValueKind::Record: {
        if (!value.is_object()) {
            return fail(dst, path,
                        fmt::format("expected an object, found {}", describeJson(value)));
        }
        const RecordDesc& record = type.record();
        // The walk follows the keys in the JSON, not the fields of the record. A field that is
        // absent from the file is not touched, and an unknown key gives a warning without failing
        // the rest.
        for (const auto& [key, member] : value.items()) {
            const FieldDesc* f = record.findField(key);
            std::string memberPath = dst != nullptr ? path : fmt::format("{}.{}", path, key);
            if (f == nullptr) {
                if (dst == nullptr) {
                    report_.warning(memberPath,
                                    fmt::format("{} has no field '{}'; ignored", record.name, key));
                }
                continue;
            }
            if (!read(f->type(), dst != nullptr ? f->in(dst) : nullptr, member, memberPath)) {
                return false;
            }
        }
        return true;
    }
    case ValueKind::ObjectRef:
        return readObjectRef(type, dst, value, path);
    case ValueKind::AssetRef:
        return readAssetRef(type, dst, value, path);
    }
    // Reached by a kind that has no case above; the cases in the switch all return.
    return fail(dst, path, "this kind of field cannot be read");
}

bool ValueReader::readInteger(ValueKind kind, void* dst, const SceneJson& value,
                              const std::string& path) {
    IntRange range = rangeOf(kind);
    bool isSigned = range.min < 0;
    std::int64_t s = 0;
    std::uint64_t u = 0;
    long double asLong = 0;
    // Unsigned is tested first because is_number_integer() is also true for unsigned values. Taken
    // as signed, a number above the Int64 maximum would lose its value.
    if (value.is_number_unsigned()) {
        u = value.get<std::uint64_t>();
        asLong = static_cast<long double>(u);
        s = static_cast<std::int64_t>(u); // used only when in the signed range
    } else if (value.is_number_integer()) {
        s = value.get<std::int64_t>();
        asLong = static_cast<long double>(s);
        // For -5 this wraps to a huge number, but an unsigned kind refuses -5 in the range check
        // below, and a signed kind stores `s`.
        u = static_cast<std::uint64_t>(s); // used only when non-negative
    } else if (value.is_number_float()) {
        double d = value.get<double>();
        // A number written with a fraction or exponent is accepted when it is whole: 3.0 and 1e3
        // pass, 3.5 does not.
        if (!std::isfinite(d) || std::trunc(d) != d) {
            return fail(dst, path, fmt::format("expected an integer, found {}", d));
        }
        asLong = static_cast<long double>(d);
        // The range must be checked before the casts below, because converting a double that does
        // not fit the integer type is undefined behaviour.
        if (asLong < range.min || asLong > range.max) {
            return fail(dst, path,
                        fmt::format("{} is out of range [{}, {}]", d,
                                    static_cast<double>(range.min),
                                    static_cast<double>(range.max)));
        }
        if (asLong < 0) {
            s = static_cast<std::int64_t>(d);
        } else {
            u = static_cast<std::uint64_t>(d);
            s = static_cast<std::int64_t>(u);
        }
    } else {
        return fail(dst, path, fmt::format("expected an integer, found {}", describeJson(value)));
    }
    // Catches integers too large or too small for the field, such as 300 for a UInt8, whose range
    // is [0, 255].
    if (asLong < range.min || asLong > range.max) {
        return fail(dst, path,
                    fmt::format("{} is out of range for {}", value.dump(), toString(kind)));
    }
    if (dst != nullptr) {
        storeInteger(kind, dst, s, u, isSigned);
    }
    return true;
}

bool ValueReader::readFloats(float* dst, std::size_t n, const SceneJson& value,
                             const std::string& path) {
    if (!value.is_array() || value.size() != n) {
        return fail(
            dst, path,
            fmt::format("expected an array of {} numbers, found {}", n, describeJson(value)));
    }
    // Built once and reused. Setting the kind is enough, because the Float case of read() looks at
    // nothing else in the description.
    static const TypeDesc floatType = [] {
        TypeDesc t;
        t.kind = ValueKind::Float;
        return t;
    }();
    for (std::size_t i = 0; i < n; ++i) {
        // Going through read() gives each component the same rules as a single float, including
        // the range limit and the "nan" and "inf" strings.
        if (!read(floatType, dst != nullptr ? dst + i : nullptr, value[i],
                  dst != nullptr ? path : fmt::format("{}[{}]", path, i))) {
            return false;
        }
    }
    return true;
}

bool ValueReader::readObjectRef(const TypeDesc& type, void* dst, const SceneJson& value,
                                const std::string& path) {
    const RecordDesc& wanted = type.refClass();
    if (value.is_null()) {
        if (dst != nullptr) {
            type.ref.set(dst, nullptr);
        }
        return true;
    }
    // Ids have to be JSON integers; 3.0 is refused here, although an integer field would take it.
    if (!value.is_number_integer()) {
        return fail(dst, path,
                    fmt::format("expected the id of a {} (or null), found {}", wanted.name,
                                describeJson(value)));
    }
    auto id = value.get<std::int64_t>();
    auto it = ids_.objects.find(id);
    if (it == ids_.objects.end()) {
        // A skipped target counts as success, so a list or record that holds this reference keeps
        // its other values. Failing here would throw away the whole field.
        if (ids_.skipped.contains(id)) {
            // The entry itself was reported when it was left out; this is only a consequence.
            if (dst == nullptr) {
                report_.warning(path, fmt::format("refers to id {}, which was left out; reads "
                                                  "as none",
                                                  id));
            } else {
                type.ref.set(dst, nullptr);
            }
            return true;
        }
        return fail(dst, path, fmt::format("refers to id {}, which is not in this file", id));
    }
    Object* target = it->second;
    // The id table mixes objects and components of all classes, so the target's class is compared
    // with the one the field declares before the pointer is stored.
    if (!wanted.isInstance(*target)) {
        return fail(dst, path,
                    fmt::format("refers to id {}, a {}, but needs a {}", id,
                                target->classDesc().name, wanted.name));
    }
    if (dst != nullptr) {
        type.ref.set(dst, target);
    }
    return true;
}

std::shared_ptr<Asset> ValueReader::resolve(const std::string& assetPath, const RecordDesc& cls) {
    // The class is part of the key because the resolver is asked for a path and a class together;
    // the same path wanted as two classes is looked up twice.
    auto key = std::make_pair(assetPath, &cls);
    auto it = assetCache_.find(key);
    // Failed lookups are cached too, as null, so a missing asset is searched for once per reader
    // and class. The entry made while checking is the one used when storing, so both passes see
    // the same asset, and the cache holds it until the reader is destroyed.
    if (it == assetCache_.end()) {
        std::shared_ptr<Asset> found;
        if (std::optional<AtlasSpriteName> inAtlas = parseAtlasSpriteReference(assetPath)) {
            // A sprite of an atlas, found by the atlas's name (raising the atlas request when
            // no loaded content provides the atlas), not through the asset stores.
            found = SpriteAtlasRequests::findSprite(inAtlas->atlas, inAtlas->sprite);
        } else {
            found = assets_->resolve(assetPath, cls);
        }
        it = assetCache_.emplace(key, std::move(found)).first;
    }
    return it->second;
}

bool ValueReader::readAssetRef(const TypeDesc& type, void* dst, const SceneJson& value,
                               const std::string& path) {
    const RecordDesc& wanted = type.refClass();
    if (value.is_null()) {
        if (dst != nullptr) {
            type.assetRef.set(dst, nullptr);
        }
        return true;
    }
    if (!value.is_string()) {
        return fail(dst, path,
                    fmt::format("expected the path of a {} asset (or null), found {}", wanted.name,
                                describeJson(value)));
    }
    const auto& assetPath = value.get_ref<const std::string&>();
    // Atlas sprites are found without the resolver, so they are let through even when there is
    // none. This test also guarantees that resolve() does not reach a null `assets_`.
    if (assets_ == nullptr && !parseAtlasSpriteReference(assetPath)) {
        if (dst == nullptr) {
            report_.warning(
                path, fmt::format("no asset resolver: asset '{}' reads as absent", assetPath));
        } else {
            type.assetRef.set(dst, nullptr);
        }
        return true;
    }
    std::shared_ptr<Asset> asset = resolve(assetPath, wanted);
    // The class is tested here as well because the atlas lookup is not told which class is wanted;
    // a sprite reference in a field for another asset class fails at this point.
    if (!asset || !wanted.isInstance(*asset)) {
        return fail(dst, path,
                    fmt::format("asset '{}' was not found or is not a {}", assetPath, wanted.name));
    }
    if (dst != nullptr) {
        type.assetRef.set(dst, std::move(asset));
    }
    return true;
}

} // namespace lk
