#pragma once
// The base of every record type of the JSON record tables (TableMgr): the key of a record within
// its table.
//
// A record type derives from TableRecord, is a plain reflected record and lists its key first:
//
//     struct Record_Shop : TableRecord {
//         LK_RECORD(Record_Shop)
//         std::int32_t Price = 0;
//         static void describe(lk::TypeBuilder<Record_Shop>& t) {
//             TableRecord::describeKey(t);
//             t.field("Price", &Record_Shop::Price);
//         }
//     };

#include "engine/reflect/TypeOf.h"

#include <string>

namespace lumenkite {

struct TableRecord {
    std::string ID;

    // Adds the member "ID" to the description of a derived record type.
    template <class R>
    static void describeKey(lk::TypeBuilder<R>& t) {
        static_assert(std::is_base_of_v<TableRecord, R>);
        t.template field<std::string>("ID", &R::ID);
    }
};

} // namespace lumenkite
