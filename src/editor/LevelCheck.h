#pragma once
// The checks a level goes through before it is saved. Each rule looks at the record the
// sub-editors wrote and reports problems; the shell shows them in its problems panel. An error
// stops the save (nothing is written); a warning is only shown.

#include "editor/LevelData.h"

#include <functional>
#include <string>
#include <vector>

namespace lumenkite {

struct LevelProblem {
    enum class Severity { Warning, Error };
    Severity severity = Severity::Warning;
    std::string text;
};

using LevelCheckRule = std::function<void(const LevelData&, std::vector<LevelProblem>&)>;

// The problems all `rules` find in `level`, in rule order.
std::vector<LevelProblem> CheckLevel(const LevelData& level,
                                     const std::vector<LevelCheckRule>& rules);

bool HasErrors(const std::vector<LevelProblem>& problems);

// One line per problem: "error: …" / "warning: …".
std::string DescribeProblems(const std::vector<LevelProblem>& problems);

} // namespace lumenkite
