#pragma once
// A record of the AI_level binary table: an id and six lists of names. The fields below, in
// this order, are the record's binary layout, its JSON form and the table writer's columns.

#include "engine/reflect/TypeOf.h"
#include "tables/LocalBean.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumenkite::TableTool {

class AI_level : public LocalBean {
    LK_RECORD(AI_level)

    std::int32_t Id = 0;
    std::vector<std::string> Low;
    std::vector<std::string> Middle;
    std::vector<std::string> High;
    std::vector<std::string> T1;
    std::vector<std::string> T2;
    std::vector<std::string> T3;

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
