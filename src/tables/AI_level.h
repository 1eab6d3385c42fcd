#pragma once
// A record of the AI_level binary table: an id and six lists of names. The fields below, in
// this order, are the record's binary layout, its JSON form and the table writer's columns.

#include "engine/reflect/TypeOf.h"
#include "engine/text/TextList.h"
#include "tables/LocalBean.h"

#include <cstdint>

namespace lumenkite::TableTool {

class AI_level : public LocalBean {
    LK_RECORD(AI_level)

    std::int32_t Id = 0;
    // Lists read from a table refer to the table's memory (see LocalBean.h); copy a record to
    // keep it beyond its table.
    lk::TextList Low;
    lk::TextList Middle;
    lk::TextList High;
    lk::TextList T1;
    lk::TextList T2;
    lk::TextList T3;

    static void describe(lk::TypeBuilder<AI_level>& t) {
        t.field("Id", &AI_level::Id)
            .field("Low", &AI_level::Low)
            .field("Middle", &AI_level::Middle)
            .field("High", &AI_level::High)
            .field("T1", &AI_level::T1)
            .field("T2", &AI_level::T2)
            .field("T3", &AI_level::T3);
    }

protected:
    bool ReadImpl() override { return readDescribedFields(*this); }
};

} // namespace lumenkite::TableTool
