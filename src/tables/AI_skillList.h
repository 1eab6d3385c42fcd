#pragma once
// A record of the AI_skillList binary table: an id and a note. The fields below, in this order,
// are the record's binary layout, its JSON form and the table writer's columns.

#include "engine/reflect/TypeOf.h"
#include "tables/LocalBean.h"

#include <cstdint>
#include <string>

namespace lumenkite::TableTool {

class AI_skillList : public LocalBean {
    LK_RECORD(AI_skillList)

    std::int32_t Id = 0;
    std::string Notes;

    static void describe(lk::TypeBuilder<AI_skillList>& t) {
        t.field("Id", &AI_skillList::Id).field("Notes", &AI_skillList::Notes);
    }

protected:
    bool ReadImpl() override { return readDescribedFields(*this); }
};

} // namespace lumenkite::TableTool
