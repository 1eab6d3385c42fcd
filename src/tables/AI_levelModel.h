/*
 * Ties AI_level records to their table name and integer key for LocalModel.
 */
#pragma once
// The AI_level table ("Datas/AI_level"), keyed by Id.

#include "tables/AI_level.h"
#include "tables/LocalModel.h"

#include <cstdint>
#include <string_view>

namespace lumenkite::TableTool {

class AI_levelModel final : public LocalModel<AI_level, std::int32_t> {
public:
    static constexpr std::string_view _Filename = "AI_level";

    // Called here because virtual calls made from the base constructor would not reach the
    // overrides below.
    AI_levelModel() { Initialise(); }

    std::string_view Filename() const override { return _Filename; }
    std::int32_t GetBeanKey(const AI_level& bean) const override { return bean.Id; }
};

} // namespace lumenkite::TableTool
