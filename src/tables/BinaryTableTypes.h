#pragma once
// The binary table types the table tools know by name, each with its build (source records to
// table bytes) and dump (table bytes to JSON, through the same reads the models use).

#include "engine/text/Result.h"
#include "tables/TableSource.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumenkite::TableTool {

// A table's records as a JSON array, one record per line; the form the table writer reads.
struct TableDump {
    std::string json;
    std::size_t records = 0;
    // Why reading stopped before the count the file announces; the JSON holds the records read
    // before that.
    std::optional<std::string> error;
};

struct BinaryTableType {
    std::string_view name;
    lk::Result<std::string> (*build)(std::string_view source, TableSourceFormat format) = nullptr;
    TableDump (*dump)(std::string tableBytes) = nullptr;
};

std::span<const BinaryTableType> binaryTableTypes();
const BinaryTableType* findBinaryTableType(std::string_view name);

} // namespace lumenkite::TableTool
