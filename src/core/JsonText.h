#pragma once
// Compact JSON text of reflected values, written and read straight from the field descriptions
// (engine/reflect) without an intermediate document.
//
// Form: no whitespace; records as objects of their fields in declared order; lists as arrays;
// integers and enumerations as integers; floats and doubles in their shortest round-trip digits,
// always with a decimal point (number::appendWithPoint: "100000.0", "0.0005", "1.0E+20");
// strings with \" \\ \b \f \n \r \t and \u00XX escapes for the other control characters,
// everything else (letters outside ASCII included) as it is; an optional string without a value
// as null; vectors and colours as objects {"x":..,"y":..} and {"r":..,"g":..,"b":..,"a":..}.
//
// Reading is strict RFC 8259 JSON (no comments, no trailing commas, one value per text) and:
// - matches members to fields by name, exactly first, otherwise ignoring ASCII case;
// - skips members the record does not have, keeps fields that the text lacks at their values;
// - the last of repeated members wins;
// - null reads as none for strings (an optional string has no value, a plain string is empty)
//   and lists (empty); for numbers, booleans, enumerations, vectors and records it is an error;
// - a number for a string field reads as its text as written ("ID":1 gives "1"), and a string
//   that holds exactly one JSON number reads into a number field ("Level":"5"), under the same
//   rules as the number itself;
// - an error otherwise: a value of the wrong type, an integer that does not fit its field, a
//   fraction for an integer field or a float beyond the float range;
// - strings must be valid UTF-8 and \u escapes whole code points (no lone surrogates).
// Writing fails on non-finite floats, strings that are not valid UTF-8 and object or asset
// references, which have no JSON form here.
//
// Errors name what was wrong, the line and column of the text and the path of the value
// ("mRoad[0][2].x").

#include "engine/reflect/TypeDesc.h"
#include "engine/reflect/TypeOf.h"
#include "engine/text/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace lumenkite::json {

lk::Result<std::string> write(const lk::TypeDesc& type, const void* value);

// What a read noticed beside the value, for callers that report it (`lumenkite level fmt`).
struct ReadNotes {
    // Paths of the members skipped because their record has no such field, in text order
    // ("mSatrtSp", "mSceneNodes[2].colour").
    std::vector<std::string> droppedMembers;
    // Members of the outermost object that matched a field.
    std::size_t matchedTopLevelMembers = 0;
    // When the read failed: what was wrong with line and column, and the path of the value
    // ("[1].Level"; empty for the outermost value). The error text holds both.
    std::string failedReason;
    std::string failedPath;
};

// Reads `text` into the value of `type` at `value`. Returns false when the text is the JSON
// literal null (the value is then untouched), true when it filled the value. `notes`, when
// given, receives what was skipped.
lk::Result<bool> read(std::string_view text, const lk::TypeDesc& type, void* value,
                      ReadNotes* notes = nullptr);

template <class T>
lk::Result<std::string> toJson(const T& value) {
    return write(lk::typeOf<T>(), &value);
}

} // namespace lumenkite::json
