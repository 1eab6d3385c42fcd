/*
 * Describes one table record by name and member, so the JSON reader can fill its key and its own
 * fields.
 */
#pragma once
// A guide (tutorial) step, one line of the table TableConfige/Record_Guide.json.

#include "engine/reflect/TypeOf.h"
#include "tables/TableRecord.h"

#include <cstdint>
#include <string>

namespace lumenkite {

struct Record_Guide : TableRecord {
    LK_RECORD(Record_Guide)
    bool bProp = false;
    std::string Icon;
    std::string Info;
    std::int32_t Level = 0;
    std::string VideoSources;

    static void describe(lk::TypeBuilder<Record_Guide>& t) {
        // Without this the typed read would leave ID empty, and FillData would file every record
        // under "" and keep only the first.
        describeKey(t);
        t.field("bProp", &Record_Guide::bProp)
            .field("Icon", &Record_Guide::Icon)
            .field("Info", &Record_Guide::Info)
            .field("Level", &Record_Guide::Level)
            .field("VideoSources", &Record_Guide::VideoSources);
    }
};

} // namespace lumenkite
