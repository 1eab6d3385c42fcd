#pragma once
// The XML form of a reflected record, built from the same field descriptions as the JSON form.
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <LevelData>
//       <mLevelId>7</mLevelId>
//       <mRoad>
//           <ArrayOfRoadNode>
//               <RoadNode>
//                   <x>1.5</x>
//   ...
//
// - The document element is named after the record's type; each field is a child element named
//   after the field, in declared order. Four spaces indent each level, lines end in CR LF.
// - A list is an element holding one element per item, named after the item's type (a record's
//   type name; "ArrayOf" + item name for a list; "int", "float", "string", ... for scalars). A
//   field flagged FieldFlags::XmlInlineList has no wrapping element: each item is an element
//   named after the field, directly in the record's element.
// - A field flagged FieldFlags::XmlAttribute (scalars only) is an attribute of the record's
//   element, in declared order before the child elements.
// - Scalars as text: true/false, decimal integers (enumerations too), shortest round-trip floats
//   ("1", "0.5", "1e-07"; "NaN", "INF", "-INF"). An optional string without a value is left out;
//   an empty list or string is an empty element ("<mRoad />"). Vectors are elements with x, y, z,
//   w (r, g, b, a) children.
// - Reading matches names exactly, ignores elements and attributes the record lacks, and keeps
//   missing fields at their values. A wrong document element, malformed XML or a value that
//   does not fit its field throws XmlError; so does writing a field that has no XML form.

#include "core/TextEncoding.h"
#include "engine/reflect/TypeDesc.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace lumenkite {

class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace xml {

// The document as UTF-8 text whose declaration names `encodingName`.
std::string writeText(const lk::RecordDesc& record, const void* value,
                      std::string_view encodingName);

// Fills `value` from a document in UTF-8 text.
void readText(std::string_view text, const lk::RecordDesc& record, void* value);

} // namespace xml
} // namespace lumenkite
