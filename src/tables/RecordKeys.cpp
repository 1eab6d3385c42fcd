#include "tables/RecordKeys.h"

#include "core/Tools.h"
#include "engine/reflect/TypeOf.h"
#include "tables/RecordTableError.h"

#include <fmt/format.h>
#include <unordered_map>

namespace lumenkite {

namespace {

// Only the key of a record; the reader skips every other member. An optional string, so that a
// missing member reads as none.
struct RecordKeyProbe {
    LK_RECORD(RecordKeyProbe)
    std::optional<std::string> ID;

    static void describe(lk::TypeBuilder<RecordKeyProbe>& t) { t.field("ID", &RecordKeyProbe::ID); }
};

} // namespace

std::vector<std::optional<std::string>> ReadRecordKeys(std::string_view text) {
    lk::Result<std::optional<std::vector<RecordKeyProbe>>> probes =
        Tools::DeserializationResult<std::vector<RecordKeyProbe>>(text);
    if (!probes) {
        throw RecordTableError("not a JSON array of records: " + probes.error());
    }
    std::vector<std::optional<std::string>> keys;
    if (*probes) {
        keys.reserve((*probes)->size());
        for (RecordKeyProbe& probe : **probes) {
            keys.push_back(std::move(probe.ID));
        }
    }
    return keys;
}

void CheckRecordKeys(const std::vector<std::optional<std::string>>& keys) {
    std::unordered_map<std::string_view, std::size_t> firstIndex;
    firstIndex.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i]) {
            throw RecordTableError(fmt::format("record {} has no ID (or ID null)", i));
        }
        auto [at, inserted] = firstIndex.emplace(*keys[i], i);
        if (!inserted) {
            throw RecordTableError(
                fmt::format("records {} and {} share the ID \"{}\"", at->second, i, *keys[i]));
        }
    }
}

std::string DescribeRecordFailure(std::string_view text, const json::ReadNotes& notes,
                                  const std::string& error) {
    const std::string& path = notes.failedPath;
    const std::size_t close = path.find(']');
    if (path.empty() || path.front() != '[' || close == std::string::npos) {
        return "not a JSON array of records: " + error;
    }
    const std::string index = path.substr(1, close - 1);
    std::string member = path.substr(close + 1);
    if (!member.empty() && member.front() == '.') {
        member.erase(0, 1);
    }
    std::string record = "record " + index;
    try {
        // The keys read on their own: the failing member may be any other one.
        const std::vector<std::optional<std::string>> keys = ReadRecordKeys(text);
        const std::size_t i = std::stoul(index);
        if (i < keys.size() && keys[i]) {
            record += fmt::format(" (ID \"{}\")", *keys[i]);
        }
    } catch (const std::exception&) {
        // The key itself cannot be read (it may be the failing member): the index names it.
    }
    if (member.empty()) {
        return fmt::format("{}: {}", record, notes.failedReason);
    }
    return fmt::format("{}, member {}: {}", record, member, notes.failedReason);
}

bool IsBlankTableText(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace lumenkite
