/*
 * Maps an item's type description to the element name that writer and reader both use, so a change
 * to one name makes lists in existing documents read as empty.
 */
#pragma once
// Element names of list items in the XML form (see XmlForm.h).

#include "engine/reflect/TypeDesc.h"

#include <string>

namespace lumenkite::xml {

// The names for numbers are the XML Schema ones, where byte is signed, so Int8 gives byte and
// UInt8 gives unsignedByte.
inline std::string itemElementName(const lk::TypeDesc& item) {
    switch (item.kind) {
    case lk::ValueKind::Bool:
        return "boolean";
    case lk::ValueKind::Int8:
        return "byte";
    case lk::ValueKind::Int16:
        return "short";
    case lk::ValueKind::Int32:
        return "int";
    case lk::ValueKind::Int64:
        return "long";
    case lk::ValueKind::UInt8:
        return "unsignedByte";
    case lk::ValueKind::UInt16:
        return "unsignedShort";
    case lk::ValueKind::UInt32:
        return "unsignedInt";
    case lk::ValueKind::UInt64:
        return "unsignedLong";
    case lk::ValueKind::Float:
        return "float";
    case lk::ValueKind::Double:
        return "double";
    case lk::ValueKind::String:
    case lk::ValueKind::OptionalString:
        return "string";
    case lk::ValueKind::List: {
        // Nested lists recurse: for a list of lists of Int32 the name grows from int to ArrayOfInt
        // to ArrayOfArrayOfInt. Only a first letter in a to z is raised, so names that begin with
        // a capital stay as they are.
        std::string inner = itemElementName(item.element());
        if (!inner.empty() && inner.front() >= 'a' && inner.front() <= 'z') {
            inner.front() = static_cast<char>(inner.front() - 'a' + 'A');
        }
        return "ArrayOf" + inner; // "ArrayOfInt", "ArrayOfRoadNode"
    }
    case lk::ValueKind::TextList:
        return "ArrayOfString";
    case lk::ValueKind::Enum:
    case lk::ValueKind::Record:
    case lk::ValueKind::Vec2:
    case lk::ValueKind::Vec3:
    case lk::ValueKind::Vec4:
    case lk::ValueKind::Quat:
    case lk::ValueKind::Color:
    case lk::ValueKind::ObjectRef:
    case lk::ValueKind::AssetRef:
        return item.name; // the type's own name
    }
    return item.name;
}

} // namespace lumenkite::xml
