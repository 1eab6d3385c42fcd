#pragma once
// Run-time descriptions of the serialized fields of records and classes.
//
// A type states its fields once, in a static `describe` function (see TypeOf.h). Everything that
// needs to walk fields — the scene and template files, copying scene objects, the JSON helpers,
// the script bridge — works from these descriptions, so no other list of fields exists.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

class Object;
class Asset;
struct TypeDesc;
struct RecordDesc;

enum class ValueKind : std::uint8_t {
    Bool,
    Int8,
    Int16,
    Int32,
    Int64,
    UInt8,
    UInt16,
    UInt32,
    UInt64,
    Float,
    Double,
    String,
    OptionalString, // std::optional<std::string>: a string or none (null in JSON)
    Enum,           // stored and written as its underlying integer
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    List,      // std::vector<E>
    TextList,  // lk::TextList: texts read by index, replaced as a whole
    Record,    // a plain value record with its own fields
    ObjectRef, // Handle<T>: a weak reference to a scene object or component
    AssetRef,  // std::shared_ptr<T> for T derived from Asset
};

std::string_view toString(ValueKind kind);

// Operations on a std::vector<E> reached through a type-erased pointer.
struct ListOps {
    std::size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, std::size_t n) = nullptr;
    void* (*at)(void* list, std::size_t i) = nullptr;
};

// Operations on a weak reference (Handle<T>).
struct RefOps {
    Object* (*get)(const void* handle) = nullptr;
    // Stores `target` when it is of the handle's class (or null); returns false otherwise.
    bool (*set)(void* handle, Object* target) = nullptr;
};

// Operations on a shared asset reference (std::shared_ptr<T>).
struct AssetRefOps {
    std::shared_ptr<Asset> (*get)(const void* ref) = nullptr;
    // Stores `asset` when it is of the reference's asset class (or null); false otherwise.
    bool (*set)(void* ref, std::shared_ptr<Asset> asset) = nullptr;
};

// One named value of an enumeration (see LK_ENUM_NAMES in TypeOf.h).
struct EnumValue {
    std::string name;
    std::int64_t value = 0;
};

struct TypeDesc {
    ValueKind kind = ValueKind::Int32;
    std::string name;
    // Plain copy assignment of a value of this type; used for every kind but List and Record.
    void (*assign)(void* dst, const void* src) = nullptr;

    ValueKind enumUnderlying = ValueKind::Int32; // Enum
    std::vector<EnumValue> enumValues;           // Enum: its named values, when it has names
    const TypeDesc& (*element)() = nullptr;      // List: resolved lazily, so types may nest
    ListOps list;                                // List
    const RecordDesc& (*record)() = nullptr;     // Record
    const RecordDesc& (*refClass)() = nullptr;   // ObjectRef, AssetRef: the target class
    RefOps ref;                                  // ObjectRef
    AssetRefOps assetRef;                        // AssetRef
};

// The enumeration's value of that name, or none.
const EnumValue* findEnumValue(const TypeDesc& type, std::string_view name);
// The name of an enumeration's value, or empty when it has none.
std::string_view enumValueName(const TypeDesc& type, std::int64_t value);

// How a field is written by the text formats that have a choice of forms. The default is the
// form every walker uses; a flag only changes the XML form (engine layer code ignores them).
enum class FieldFlags : std::uint8_t {
    None = 0,
    XmlAttribute = 1 << 0,  // a scalar written as an attribute of its record's element
    XmlInlineList = 1 << 1, // a list whose items are elements named after the field, placed
                            // directly in the record's element (no wrapping element)
};

constexpr FieldFlags operator|(FieldFlags a, FieldFlags b) {
    return static_cast<FieldFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

struct FieldDesc {
    std::string name;
    const TypeDesc& (*type)() = nullptr;
    FieldFlags flags = FieldFlags::None;
    // Pointer to the field inside an object of the declaring record.
    void* (*access)(const FieldDesc& self, void* object) = nullptr;
    alignas(std::max_align_t) unsigned char member[16] = {};

    bool has(FieldFlags flag) const {
        return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(flag)) != 0;
    }
    void* in(void* object) const { return access(*this, object); }
    const void* in(const void* object) const { return access(*this, const_cast<void*>(object)); }
};

// A method that takes no arguments, reachable by name (delayed invocation, scripts).
struct MethodDesc {
    std::string name;
    void (*call)(const MethodDesc& self, Object& object) = nullptr;
    alignas(std::max_align_t) unsigned char member[16] = {};
};

// The fields of a plain record, or of one level of a class hierarchy.
struct RecordDesc {
    std::string name;
    std::vector<FieldDesc> fields; // declared order, this level only
    std::vector<MethodDesc> methods;

    // Classes only (Object-derived types).
    bool isClass = false;
    const RecordDesc* base = nullptr;              // the parent class, null at Object
    void* (*fromObject)(Object* object) = nullptr; // the object as this class, for field access
    Object* (*create)() = nullptr;                 // null when the class cannot be created
    bool (*isInstance)(const Object& object) = nullptr;
    // Facts a class family computes from the class at compile time (behaviours record which
    // per-frame calls they override, so the frame loop skips the others).
    std::uint32_t flags = 0;

    // True when this class is `other` or derives from it.
    bool derivesFrom(const RecordDesc& other) const;
    const FieldDesc* findField(std::string_view fieldName) const;
    const MethodDesc* findMethod(std::string_view methodName) const;
};

using ClassDesc = RecordDesc;

} // namespace lk
