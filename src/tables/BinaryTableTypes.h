#pragma once
// The binary table types the table tools know by name, each with its build (source records to
// table bytes) and dump (table bytes to JSON, through the same reads the models use).

#include "engine/text/Result.h"
#include "tables/TableSource.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumenkite::TableTool {

// A table's records as a JSON array, one record per line; the form the table writer reads.
struct TableDump {
    std::string json;
    std::size_t records = 0;
    // Why the bytes are not a whole table of this type (a negative count, a record that ends
    // early, bytes after the last record); the JSON holds the records read before the fault,
    // and is empty when there are none.
    std::optional<std::string> error;
};

// A table written from source records.
struct BuiltTable {
    std::string bytes;
    std::size_t records = 0;
    // Not errors, but likely mistakes: records that share an Id (lookups find the later one).
    std::vector<std::string> warnings;
};

struct BinaryTableType {
    std::string_view name;
    lk::Result<BuiltTable> (*build)(std::string_view source, TableSourceFormat format) = nullptr;
    TableDump (*dump)(std::string tableBytes) = nullptr;
};

std::span<const BinaryTableType> binaryTableTypes();
const BinaryTableType* findBinaryTableType(std::string_view name);

} // namespace lumenkite::TableTool
