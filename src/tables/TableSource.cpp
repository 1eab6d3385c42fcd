/*
 * Fills a list known only through its type description with records read from CSV or JSON text.
 * readTableSource picks the reader: readCsv matches header cells to fields and sends each value
 * through parseCell, while readJson lets the JSON reader fill the list and then checks member
 * names. A cell parser throws CellError, to which parseCell adds the element number and readCsv
 * the line and column before returning it as an error. On success `where` holds one label per
 * record, at the record's own index.
 */
#include "tables/TableSource.h"

#include "core/JsonText.h"
#include "engine/math/Vector.h"
#include "tables/CsvRows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace lumenkite::TableTool {

namespace {

// Folds only A to Z, so other bytes, such as those of UTF-8 letters, must match exactly. The size
// test comes first because std::equal reads as many chars from b as a has.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
               };
               return lower(x) == lower(y);
           });
}

std::string lowerAscii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + 32);
        }
    }
    return lowered;
}

// Returns a view into `text`, which must outlive it. For "  7\t" first and last are both 2, so the
// length is 2 - 2 + 1 = 1.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A cell's value problem; the caller adds the line and column.
struct CellError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class I>
I parseInteger(std::string_view cell, std::string_view typeName) {
    const std::string_view text = trimmed(cell);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec == std::errc::invalid_argument || end != text.data() + text.size()) {
        throw CellError(fmt::format("\"{}\" is not a whole number", cell));
    }
    // Past 64 bits from_chars leaves value at 0, which would pass both limits, so its error code
    // is tested too.
    if (ec == std::errc::result_out_of_range || value < std::numeric_limits<I>::min() ||
        value > std::numeric_limits<I>::max()) {
        throw CellError(fmt::format("{} is outside the range of a {} ({} to {})", text, typeName,
                                    std::numeric_limits<I>::min(), std::numeric_limits<I>::max()));
    }
    return static_cast<I>(value);
}

// from_chars reads "inf" and "nan" without an error, hence the isfinite test. A number beyond F,
// such as 1e50 for a float, comes back as an error code and gets the same message.
template <class F>
F parseFloating(std::string_view cell) {
    const std::string_view text = trimmed(cell);
    F value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        throw CellError(fmt::format("\"{}\" is not a finite number", cell));
    }
    return value;
}

bool parseBool(std::string_view cell) {
    const std::string text = lowerAscii(trimmed(cell));
    if (text == "true" || text == "1") {
        return true;
    }
    if (text == "false" || text == "0") {
        return false;
    }
    throw CellError(fmt::format("\"{}\" is not a boolean (true, false, 1 or 0)", cell));
}

// A cell's '|'-separated elements, with "\|" and "\\" read as '|' and '\'.
std::vector<std::string> splitElements(std::string_view cell) {
    std::vector<std::string> elements;
    // An empty cell is an empty list, while "|" gives two empty elements; a list of one empty
    // string therefore cannot be written.
    if (cell.empty()) {
        return elements;
    }
    std::string current;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        if (c == '\\') {
            if (i + 1 == cell.size() || (cell[i + 1] != '|' && cell[i + 1] != '\\')) {
                throw CellError("a '\\' in a list stands before '|' or '\\' only (write \\\\ for "
                                "a backslash)");
            }
            // The ++i steps over the escaped character so that it is not taken for a separator:
            // a\|b|c gives "a|b" and "c".
            current.push_back(cell[++i]);
        } else if (c == '|') {
            elements.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    elements.push_back(std::move(current));
    return elements;
}

// `components` must be 3 for Vec3 and 2 for Vec2: the part count is checked against it alone, and
// parts[2] is read for Vec3 without another test.
template <class V>
V parseVector(std::string_view cell, std::size_t components) {
    const std::vector<std::string> parts = splitElements(cell);
    if (parts.size() != components) {
        throw CellError(fmt::format("\"{}\" is not {} numbers separated by '|'", cell, components));
    }
    V v;
    v.x = parseFloating<float>(parts[0]);
    v.y = parseFloating<float>(parts[1]);
    if constexpr (std::is_same_v<V, lk::Vec3>) {
        v.z = parseFloating<float>(parts[2]);
    }
    return v;
}

// Writes through an untyped pointer, so `out` must point at a live object of the type that
// type.kind names. An empty cell is valid only for a string.
void parseScalar(const lk::TypeDesc& type, std::string_view cell, void* out) {
    switch (type.kind) {
    case lk::ValueKind::Bool:
        *static_cast<bool*>(out) = parseBool(cell);
        return;
    case lk::ValueKind::Int16:
        *static_cast<std::int16_t*>(out) = parseInteger<std::int16_t>(cell, "16-bit integer");
        return;
    case lk::ValueKind::Int32:
        *static_cast<std::int32_t*>(out) = parseInteger<std::int32_t>(cell, "32-bit integer");
        return;
    case lk::ValueKind::Int64:
        *static_cast<std::int64_t*>(out) = parseInteger<std::int64_t>(cell, "64-bit integer");
        return;
    case lk::ValueKind::Float:
        *static_cast<float*>(out) = parseFloating<float>(cell);
        return;
    case lk::ValueKind::Double:
        *static_cast<double*>(out) = parseFloating<double>(cell);
        return;
    // Text is kept as it stands, with outer blanks and backslashes; '|' has no meaning in a plain
    // string cell.
    case lk::ValueKind::String:
        *static_cast<std::string*>(out) = std::string(cell);
        return;
    case lk::ValueKind::Vec2:
        *static_cast<lk::Vec2*>(out) = parseVector<lk::Vec2>(cell, 2);
        return;
    case lk::ValueKind::Vec3:
        *static_cast<lk::Vec3*>(out) = parseVector<lk::Vec3>(cell, 3);
        return;
    // A list inside a list ends here too, because parseCell hands its elements to parseScalar and
    // this switch has no case for lists.
    default:
        throw CellError(fmt::format("a {} cannot be written in a cell", type.name));
    }
}

void parseCell(const lk::TypeDesc& type, std::string_view cell, void* out) {
    if (type.kind == lk::ValueKind::TextList) {
        *static_cast<lk::TextList*>(out) = lk::TextList(splitElements(cell));
        return;
    }
    if (type.kind != lk::ValueKind::List) {
        parseScalar(type, cell, out);
        return;
    }
    const lk::TypeDesc& element = type.element();
    // Elements are unescaped before they are parsed, so the '|' inside a vector element needs a
    // backslash: 1\|2|3\|4 splits into "1|2" and "3|4", and parseVector splits each again into two
    // numbers.
    const std::vector<std::string> parts = splitElements(cell);
    type.list.resize(out, parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        try {
            parseScalar(element, parts[i], type.list.at(out, i));
        } catch (const CellError& e) {
            throw CellError(fmt::format("element {}: {}", i + 1, e.what()));
        }
    }
}

std::string fieldNames(const lk::RecordDesc& desc) {
    std::string names;
    for (const lk::FieldDesc& field : desc.fields) {
        names += (names.empty() ? "" : ", ") + field.name;
    }
    return names;
}

// The exact name wins, so fields that differ only in case can each be named; otherwise the first
// field in description order that matches without case is taken. Null means no field.
const lk::FieldDesc* findColumnField(const lk::RecordDesc& desc, std::string_view name) {
    if (const lk::FieldDesc* exact = desc.findField(name)) {
        return exact;
    }
    for (const lk::FieldDesc& field : desc.fields) {
        if (equalsIgnoringCase(field.name, name)) {
            return &field;
        }
    }
    return nullptr;
}

lk::Result<void> readCsv(std::string_view text, const lk::TypeDesc& listType, void* list,
                         std::vector<std::string>& where) {
    lk::Result<std::vector<CsvRow>> rows = readCsvRows(text);
    if (!rows) {
        return lk::makeError(rows.error());
    }
    if (rows->empty()) {
        return lk::makeError("the CSV text has no header row (a row of field names)");
    }
    const lk::RecordDesc& desc = listType.element().record();
    const CsvRow& header = rows->front();
    std::vector<const lk::FieldDesc*> columns;
    for (const std::string& cell : header.cells) {
        const std::string_view name = trimmed(cell);
        const lk::FieldDesc* field = findColumnField(desc, name);
        if (field == nullptr) {
            return lk::makeError(fmt::format("line {}: column \"{}\" is not a field of {} ({})",
                                             header.line, name, desc.name, fieldNames(desc)));
        }
        // Field pointers are compared, not header text, so "Level" and "level" naming the same
        // field count as a repeat.
        if (std::find(columns.begin(), columns.end(), field) != columns.end()) {
            return lk::makeError(
                fmt::format("line {}: column \"{}\" appears twice", header.line, field->name));
        }
        columns.push_back(field);
    }
    // The header is row 0, so row r fills record r - 1 and three rows make two records. The empty
    // test above keeps the subtraction from wrapping.
    listType.list.resize(list, rows->size() - 1);
    for (std::size_t r = 1; r < rows->size(); ++r) {
        const CsvRow& row = (*rows)[r];
        if (row.cells.size() != columns.size()) {
            return lk::makeError(fmt::format("line {}: {} cells, but the header has {} columns",
                                             row.line, row.cells.size(), columns.size()));
        }
        void* record = listType.list.at(list, r - 1);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            try {
                parseCell(columns[c]->type(), row.cells[c], columns[c]->in(record));
            } catch (const CellError& e) {
                return lk::makeError(fmt::format("line {}, column \"{}\": {}", row.line,
                                                 columns[c]->name, e.what()));
            }
        }
        where.push_back(fmt::format("line {}", row.line));
    }
    return {};
}

lk::Result<void> readJson(std::string_view text, const lk::TypeDesc& listType, void* list,
                          std::vector<std::string>& where) {
    // An exception out of json::read becomes an error result like those it returns, so the checks
    // below deal with one kind of failure.
    lk::Result<bool> filled = [&]() -> lk::Result<bool> {
        try {
            return json::read(text, listType, list);
        } catch (const std::exception& e) {
            return lk::makeError(e.what());
        }
    }();
    if (!filled) {
        return lk::makeError(filled.error());
    }
    if (!*filled) {
        return lk::makeError("the JSON text is null; write an array of records");
    }
    // The record reader skips members that are no field (as game files may carry extras); a
    // table's source is refused instead, as a CSV column that is no field is: a misspelt name
    // would otherwise leave its field at the default without a word.
    const lk::RecordDesc& desc = listType.element().record();
    // Parsed a second time because the filled list no longer shows which members the text had. The
    // false makes nlohmann return a discarded value for bad text instead of throwing.
    const nlohmann::json records = nlohmann::json::parse(text, nullptr, false);
    if (records.is_array()) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (!records[i].is_object()) {
                continue;
            }
            for (const auto& member : records[i].items()) {
                if (findColumnField(desc, member.key()) == nullptr) {
                    return lk::makeError(
                        fmt::format("record {}: member \"{}\" is not a field of {} ({})", i + 1,
                                    member.key(), desc.name, fieldNames(desc)));
                }
            }
        }
    }
    const std::size_t count = listType.list.size(list);
    for (std::size_t i = 0; i < count; ++i) {
        where.push_back(fmt::format("record {}", i + 1));
    }
    return {};
}

} // namespace

lk::Result<TableSourceFormat> parseTableSourceFormat(std::string_view name) {
    const std::string lowered = lowerAscii(name);
    if (lowered == "csv") {
        return TableSourceFormat::Csv;
    }
    if (lowered == "json") {
        return TableSourceFormat::Json;
    }
    return lk::makeError(fmt::format("unknown input format \"{}\" (csv or json)", name));
}

lk::Result<TableSourceFormat> tableSourceFormatOf(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    const auto slash = fileName.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: in "data.v2/shop" the dot is at 4 and
    // the slash at 7, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return lk::makeError(fmt::format(
            "{}: the file name has no .csv or .json extension (say which with --format)",
            fileName));
    }
    lk::Result<TableSourceFormat> format = parseTableSourceFormat(fileName.substr(dot + 1));
    if (!format) {
        return lk::makeError(fmt::format(
            "{}: the file name has no .csv or .json extension (say which with --format)",
            fileName));
    }
    return format;
}

// `list` must be the list that `listType` describes, with records as elements. After a failure it
// may be partly filled, and `where` may hold labels for the CSV rows read so far.
lk::Result<void> readTableSource(std::string_view text, TableSourceFormat format,
                                 const lk::TypeDesc& listType, void* list,
                                 std::vector<std::string>& where) {
    where.clear();
    return format == TableSourceFormat::Csv ? readCsv(text, listType, list, where)
                                            : readJson(text, listType, list, where);
}

} // namespace lumenkite::TableTool
