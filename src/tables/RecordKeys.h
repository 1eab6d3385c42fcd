#pragma once
// The keys of a table text's records, read on their own so that a record that lacks the member
// "ID" can be told from one whose ID is the empty string, and so that a failure can name the
// record it lies in.

#include "core/JsonText.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenkite {

// The ID of every record of `text` (a JSON array of objects), in order; none for a record that
// has no member "ID". Throws RecordTableError when the text is not such an array.
std::vector<std::optional<std::string>> ReadRecordKeys(std::string_view text);

// Throws RecordTableError naming the first record without an ID or the first ID listed twice.
void CheckRecordKeys(const std::vector<std::optional<std::string>>& keys);

// The text of a failed read of the records in `text`: "record 1 (ID \"7\"), member Level: "
// and the reason when the failure lies inside a record, "not a JSON array of records: " and the
// reader's `error` otherwise.
std::string DescribeRecordFailure(std::string_view text, const json::ReadNotes& notes,
                                  const std::string& error);

// True for text that holds no JSON value at all (empty, or only whitespace).
bool IsBlankTableText(std::string_view text);

} // namespace lumenkite
