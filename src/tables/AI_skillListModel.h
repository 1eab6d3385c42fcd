/*
 * Ties AI_skillList records to their table name and integer key for LocalModel.
 */
#pragma once
// The AI_skillList table ("Datas/AI_skillList"), keyed by Id.

#include "tables/AI_skillList.h"
#include "tables/LocalModel.h"

#include <cstdint>
#include <string_view>

namespace lumenkite::TableTool {

class AI_skillListModel final : public LocalModel<AI_skillList, std::int32_t> {
public:
    static constexpr std::string_view _Filename = "AI_skillList";

    // Runs once the base is built, so virtual calls made from Initialise reach the overrides
    // below.
    AI_skillListModel() { Initialise(); }

    std::string_view Filename() const override { return _Filename; }
    std::int32_t GetBeanKey(const AI_skillList& bean) const override { return bean.Id; }
};

} // namespace lumenkite::TableTool
