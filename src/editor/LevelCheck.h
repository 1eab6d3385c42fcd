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

    LevelProblem(Severity s, std::string what, std::string where = {})
        : severity(s), text(std::move(what)), place(std::move(where)) {}

    Severity severity = Severity::Warning;
    std::string text;
    // Where in the level: "road 2 (mRoad[1]) at (-100, 0)"; empty for the level as a whole.
    std::string place;
};

using LevelCheckRule = std::function<void(const LevelData&, std::vector<LevelProblem>&)>;

// The problems all `rules` find in `level`, in rule order.
std::vector<LevelProblem> CheckLevel(const LevelData& level,
                                     const std::vector<LevelCheckRule>& rules);

bool HasErrors(const std::vector<LevelProblem>& problems);

// "error: …" / "warning: …", followed by "place: " when the problem has a place.
std::string DescribeProblem(const LevelProblem& problem);
// One line per problem, as DescribeProblem writes it.
std::string DescribeProblems(const std::vector<LevelProblem>& problems);

} // namespace lumenkite
