#pragma once
// A loaded record table. TableMgr keeps one per record type, under the type's simple name.

#include "core/Tools.h"
#include "tables/RecordKeys.h"
#include "tables/RecordTableError.h"
#include "tables/TableRecord.h"

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace lumenkite {

class Table {
public:
    virtual ~Table() = default;
    // Fills the table from the file's text; the base has no records to fill.
    virtual void FillData(const std::string& /*data*/) {}
};

template <class T>
class TableData final : public Table {
    static_assert(std::is_base_of_v<TableRecord, T>, "a record type derives from TableRecord");

public:
    using RecordMap = std::map<std::string, T>;

    // ID → record; none until a file with records has been read.
    std::optional<RecordMap> mDic;

    // Reads `data`, a JSON array of records (the JSON rules of core/JsonText.h: a number reads
    // into a string field, a string holding a number into a number field). Empty text, null and
    // an empty array leave the table without records. Throws RecordTableError for text that is
    // not an array of T (naming the record and member that cannot be read), a record without ID
    // or an ID listed twice; the table is then left as it was.
    void FillData(const std::string& data) override {
        if (IsBlankTableText(data)) {
            return;
        }
        json::ReadNotes notes;
        lk::Result<std::optional<std::vector<T>>> list =
            Tools::DeserializationResult<std::vector<T>>(data, &notes);
        if (!list) {
            throw RecordTableError(DescribeRecordFailure(data, notes, list.error()));
        }
        if (!*list || (*list)->empty()) {
            return;
        }
        // The typed read cannot tell a missing ID from an empty one; the keys are read apart.
        CheckRecordKeys(ReadRecordKeys(data));
        RecordMap records;
        for (T& record : **list) {
            std::string key = record.ID;
            records.emplace(std::move(key), std::move(record));
        }
        mDic = std::move(records);
    }

    // The record stored under `key`, or null.
    const T* Record(const std::string& key) const {
        if (!mDic) {
            return nullptr;
        }
        auto it = mDic->find(key);
        return it == mDic->end() ? nullptr : &it->second;
    }

    // Every record by ID, or null when the file had none.
    const RecordMap* AllRecord() const { return mDic ? &*mDic : nullptr; }
};

} // namespace lumenkite
