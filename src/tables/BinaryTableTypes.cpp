#include "tables/BinaryTableTypes.h"

#include "core/JsonText.h"
#include "tables/AI_level.h"
#include "tables/AI_skillList.h"
#include "tables/BeanList.h"
#include "tables/BeanWriter.h"

#include <array>
#include <exception>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <vector>

namespace lumenkite::TableTool {

namespace {

// Every Id used by more than one record, with the records that use it.
template <class T>
std::vector<std::string> sharedIds(const TableSourceRecords<T>& read) {
    std::map<std::int32_t, std::vector<std::size_t>> byId;
    for (std::size_t i = 0; i < read.records.size(); ++i) {
        byId[read.records[i].Id].push_back(i);
    }
    std::vector<std::string> warnings;
    for (const auto& [id, records] : byId) {
        if (records.size() < 2) {
            continue;
        }
        std::string where;
        for (std::size_t i : records) {
            where += (where.empty() ? "" : ", ") + read.where[i];
        }
        warnings.push_back(
            fmt::format("Id {} is used by {}; a lookup by Id finds the last", id, where));
    }
    return warnings;
}

template <class T>
lk::Result<BuiltTable> build(std::string_view source, TableSourceFormat format) {
    lk::Result<TableSourceRecords<T>> read = readTableSource<T>(source, format);
    if (!read) {
        return lk::makeError(read.error());
    }
    BuiltTable built;
    try {
        built.bytes = encodeBeanTable(read->records, &read->where);
    } catch (const TableWriteError& e) {
        return lk::makeError(e.what());
    }
    built.records = read->records.size();
    built.warnings = sharedIds(*read);
    return built;
}

template <class T>
TableDump dump(std::string tableBytes) {
    TableDump result;
    BeanStore store(std::make_shared<const std::string>(std::move(tableBytes)));
    std::vector<T> beans; // after the store, which its records refer to
    try {
        const LocalBean::Raws& raws = store.bytes();
        // The game reads a negative count as an empty table; a tool that says so would hide a
        // file that is no table at all (a picture's first bytes read as a negative count).
        if (const std::int32_t count = readBeanCount(raws); count < 0) {
            throw TableReadError(
                fmt::format("the record count {} is negative: this is not a binary table", count));
        }
        const std::int32_t end = readBeanList(store, beans);
        if (static_cast<std::size_t>(end) != raws->size()) {
            throw TableReadError(fmt::format(
                "{} bytes follow the last of the {} records: not a {} table, or a damaged one",
                raws->size() - static_cast<std::size_t>(end), beans.size(), T::lkTypeName));
        }
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    result.records = beans.size();
    if (result.error && beans.empty()) {
        return result; // nothing read: no "[]" that would pass for an empty table
    }
    // Appended a character or a record at a time: GCC 12 misreads a string literal assigned
    // here as an overlapping copy (-Wrestrict) in optimised builds.
    std::string& text = result.json;
    text.push_back('[');
    for (std::size_t i = 0; i < beans.size(); ++i) {
        lk::Result<std::string> record = json::toJson(beans[i]);
        if (!record) {
            // Strings read from a table are valid UTF-8 (the reader turns others into ""),
            // so this means a field without a JSON form.
            result.error = record.error();
            break;
        }
        if (i > 0) {
            text.push_back(',');
        }
        text.push_back('\n');
        text.append(*record);
    }
    if (!beans.empty()) {
        text.push_back('\n');
    }
    text.append("]\n", 2);
    return result;
}

template <class T>
constexpr BinaryTableType tableType() {
    return BinaryTableType{T::lkTypeName, &build<T>, &dump<T>};
}

constexpr std::array<BinaryTableType, 2> kTypes = {tableType<AI_level>(),
                                                   tableType<AI_skillList>()};

} // namespace

std::span<const BinaryTableType> binaryTableTypes() {
    return kTypes;
}

const BinaryTableType* findBinaryTableType(std::string_view name) {
    for (const BinaryTableType& type : kTypes) {
        if (type.name == name) {
            return &type;
        }
    }
    return nullptr;
}

} // namespace lumenkite::TableTool
