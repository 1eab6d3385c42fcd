#pragma once
// The records a designer writes for the table writer, as CSV or JSON (docs/binary-tables.md).
//
// JSON: an array of objects, one per record, members named after the record's fields, read by
// the one JSON reader of records (core/JsonText.h): fields missing from an object keep their
// defaults, and a member that is not a field is an error (as a CSV column that is not one).
//
// CSV: a header row naming fields (in any order, each at most once; a name matches a field
// exactly or else ignoring ASCII case), then one row per record with a cell for every header
// column. Numbers in decimal, booleans true/false/1/0, strings as they are; a list's elements
// separated by '|' (an empty cell is an empty list; "\|" and "\\" stand for '|' and '\' inside
// an element), and so are a vector's components. Fields without a column keep their defaults.

#include "engine/reflect/TypeDesc.h"
#include "engine/reflect/TypeOf.h"
#include "engine/text/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace lumenkite::TableTool {

enum class TableSourceFormat { Csv, Json };

// By the file name's extension (.csv or .json, any case).
lk::Result<TableSourceFormat> tableSourceFormatOf(std::string_view fileName);
lk::Result<TableSourceFormat> parseTableSourceFormat(std::string_view name); // "csv", "json"

// Records read from the text, and for each how errors name it: "line 5" (CSV) or "record 3"
// (JSON, counted from 1).
template <class T>
struct TableSourceRecords {
    std::vector<T> records;
    std::vector<std::string> where;
};

// Reads the records into the list at `list`, a std::vector of a reflected record type that
// `listType` describes. Errors name the line (CSV) or the line, column and value path (JSON).
lk::Result<void> readTableSource(std::string_view text, TableSourceFormat format,
                                 const lk::TypeDesc& listType, void* list,
                                 std::vector<std::string>& where);

template <class T>
lk::Result<TableSourceRecords<T>> readTableSource(std::string_view text, TableSourceFormat format) {
    TableSourceRecords<T> read;
    lk::Result<void> done =
        readTableSource(text, format, lk::typeOf<std::vector<T>>(), &read.records, read.where);
    if (!done) {
        return lk::makeError(done.error());
    }
    return read;
}

} // namespace lumenkite::TableTool
