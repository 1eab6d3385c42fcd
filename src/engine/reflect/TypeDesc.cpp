/*
 * Lookups over the run-time type descriptions: enumeration values by name or number, kinds as
 * readable text, and fields, methods and ancestry along a class's base chain. All are linear
 * searches that stop at the first match.
 */
#include "engine/reflect/TypeDesc.h"

namespace lk {

// The pointer refers into the type's own list, so it is valid only while that list is unchanged.
// With WorldSpace listed as 2, that name yields its entry and an unlisted name yields null.
const EnumValue* findEnumValue(const TypeDesc& type, std::string_view name) {
    for (const EnumValue& v : type.enumValues) {
        if (v.name == name) {
            return &v;
        }
    }
    return nullptr;
}

// When two names share a value, the one listed first is returned. The view points at the stored
// string and does not own it.
std::string_view enumValueName(const TypeDesc& type, std::int64_t value) {
    for (const EnumValue& v : type.enumValues) {
        if (v.value == value) {
            return v.name;
        }
    }
    return {};
}

std::string_view toString(ValueKind kind) {
    switch (kind) {
    case ValueKind::Bool:
        return "bool";
    case ValueKind::Int8:
        return "int8";
    case ValueKind::Int16:
        return "int16";
    case ValueKind::Int32:
        return "int32";
    case ValueKind::Int64:
        return "int64";
    case ValueKind::UInt8:
        return "uint8";
    case ValueKind::UInt16:
        return "uint16";
    case ValueKind::UInt32:
        return "uint32";
    case ValueKind::UInt64:
        return "uint64";
    case ValueKind::Float:
        return "float";
    case ValueKind::Double:
        return "double";
    case ValueKind::String:
        return "string";
    case ValueKind::OptionalString:
        return "optional string";
    case ValueKind::Enum:
        return "enum";
    case ValueKind::Vec2:
        return "vec2";
    case ValueKind::Vec3:
        return "vec3";
    case ValueKind::Vec4:
        return "vec4";
    case ValueKind::Quat:
        return "quaternion";
    case ValueKind::Color:
        return "colour";
    case ValueKind::List:
        return "list";
    case ValueKind::TextList:
        return "list of strings";
    case ValueKind::Record:
        return "record";
    case ValueKind::ObjectRef:
        return "object reference";
    case ValueKind::AssetRef:
        return "asset reference";
    }
    // Reached only by a number outside the enumeration, since each kind returns above.
    return "?";
}

// Classes are compared by the address of their description, not by name, so each class needs a
// single description. The walk starts at this class, which therefore counts as deriving from
// itself.
bool RecordDesc::derivesFrom(const RecordDesc& other) const {
    for (const RecordDesc* c = this; c != nullptr; c = c->base) {
        if (c == &other) {
            return true;
        }
    }
    return false;
}

// The search goes from this class towards the root, so a field here hides one of the same name in
// a parent.
const FieldDesc* RecordDesc::findField(std::string_view fieldName) const {
    for (const RecordDesc* c = this; c != nullptr; c = c->base) {
        for (const FieldDesc& f : c->fields) {
            if (f.name == fieldName) {
                return &f;
            }
        }
    }
    return nullptr;
}

const MethodDesc* RecordDesc::findMethod(std::string_view methodName) const {
    for (const RecordDesc* c = this; c != nullptr; c = c->base) {
        for (const MethodDesc& m : c->methods) {
            if (m.name == methodName) {
                return &m;
            }
        }
    }
    return nullptr;
}

} // namespace lk
