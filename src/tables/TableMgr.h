#pragma once
// The record table module: typed, read-only configuration records from JSON files.
//
// The table of record type T is the text asset "Assets/AssetBundle/TableConfige/" + the simple
// name of T + ".json", a JSON array of records keyed by their ID. It is read through ResMgr the
// first time a record of T is asked for and kept for the rest of the process:
//
//     const Record_Guide* step = TableMgr::Instance()->Record<Record_Guide>("2");
//
// A missing file logs "<name> can not find" and answers null, at every request (nothing is
// cached). A file that is not an array of T, or has a record without ID or an ID twice, throws
// RecordTableError to the caller and caches nothing. Main thread only.

#include "core/SubModule.h"
#include "core/TypeName.h"
#include "tables/Table.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumenkite {

class TableMgr final : public SubModule<TableMgr> {
public:
    static constexpr std::string_view TableFolder = "Assets/AssetBundle/TableConfige/";

    // Table name (the record type's simple name) → table; none until Init.
    std::optional<std::map<std::string, std::unique_ptr<Table>, std::less<>>> mTableDic;

    // Creates the empty table dictionary (a second Init forgets the tables read so far).
    void Init() override;
    bool IsInited() const override { return mTableDic.has_value(); }

    // The record of T stored under `id`, or null (also when the file is missing).
    template <class T>
    const T* Record(const std::string& id) {
        TableData<T>* table = tableOf<T>();
        return table ? table->Record(id) : nullptr;
    }

    // Every record of T by ID, or null when the file is missing or has no records.
    template <class T>
    const typename TableData<T>::RecordMap* AllRecord() {
        TableData<T>* table = tableOf<T>();
        return table ? table->AllRecord() : nullptr;
    }

    // Reads (or reads again) the table of T and stores it; see the header comment for failures.
    template <class T>
    void ReadRecord() {
        const std::string name(SimpleTypeName<T>());
        std::optional<std::string> text = LoadTableText(name);
        if (!text) {
            return;
        }
        auto table = std::make_unique<TableData<T>>();
        try {
            table->FillData(*text);
        } catch (const RecordTableError& e) {
            throw RecordTableError(TablePath(name) + ": " + e.what());
        }
        tables()[name] = std::move(table);
    }

    // "Assets/AssetBundle/TableConfige/<name>.json".
    static std::string TablePath(std::string_view name);

private:
    friend class Singleton<TableMgr>;
    TableMgr() = default;

    template <class T>
    TableData<T>* tableOf() {
        const std::string_view name = SimpleTypeName<T>();
        if (tables().find(name) == tables().end()) {
            ReadRecord<T>();
        }
        auto it = tables().find(name);
        if (it == tables().end()) {
            return nullptr;
        }
        auto* typed = dynamic_cast<TableData<T>*>(it->second.get());
        if (typed == nullptr) {
            ReportNameClash(name);
        }
        return typed;
    }

    // The dictionary; throws std::logic_error before Init (a programming error).
    std::map<std::string, std::unique_ptr<Table>, std::less<>>& tables();
    // The text of the table file, or none (logged) when there is no such text asset.
    static std::optional<std::string> LoadTableText(const std::string& name);
    // Two record types of the same simple name share one file name; throws std::logic_error.
    [[noreturn]] static void ReportNameClash(std::string_view name);
};

} // namespace lumenkite
