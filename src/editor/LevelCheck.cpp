/*
 * Runs the save checks over a level and turns what they find into text. CheckLevel hands one list
 * to each rule in turn, HasErrors tells whether that list holds an error, and DescribeProblems
 * writes it out for display. The level is passed as const, so rules report and do not repair.
 */
#include "editor/LevelCheck.h"

#include <algorithm>

namespace lumenkite {

std::vector<LevelProblem> CheckLevel(const LevelData& level,
                                     const std::vector<LevelCheckRule>& rules) {
    std::vector<LevelProblem> problems;
    for (const LevelCheckRule& rule : rules) {
        // Calling an empty std::function throws, so an unset rule is skipped.
        if (rule) {
            rule(level, problems);
        }
    }
    return problems;
}

bool HasErrors(const std::vector<LevelProblem>& problems) {
    return std::any_of(problems.begin(), problems.end(), [](const LevelProblem& p) {
        return p.severity == LevelProblem::Severity::Error;
    });
}

std::string DescribeProblem(const LevelProblem& problem) {
    std::string text = problem.severity == LevelProblem::Severity::Error ? "error: " : "warning: ";
    if (!problem.place.empty()) {
        text += problem.place;
        text += ": ";
    }
    return text + problem.text;
}

std::string DescribeProblems(const std::vector<LevelProblem>& problems) {
    std::string text;
    for (const LevelProblem& p : problems) {
        // The break goes before each problem but the first, so the text has no trailing newline
        // and no problems give an empty text.
        if (!text.empty()) {
            text += '\n';
        }
        text += DescribeProblem(p);
    }
    return text;
}

} // namespace lumenkite
