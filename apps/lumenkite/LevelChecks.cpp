/*
 * Turns command-line arguments into a list of files and a level file into printable problem lines.
 * levelFilesIn comes first and expands the folders; checkLevelFile then reads and parses one file
 * and hands the level to levelRuleLines. A failed read or parse becomes a single line in the same
 * kind of list as the rule findings, so a caller only has to test whether the list is empty.
 */
#include "LevelChecks.h"

#include "editor/LevelFile.h"
#include "editor/LevelRules.h"
#include "engine/filesystem/FileIO.h"

#include <algorithm>
#include <system_error>

namespace lumenkite {

std::vector<std::string> levelRuleLines(const std::string& shown, const std::filesystem::path& file,
                                        const LevelData& level) {
    std::vector<LevelProblem> problems = CheckLevelFileName(file, level);
    for (LevelProblem& problem : CheckLevel(level, StandardLevelRules())) {
        problems.push_back(std::move(problem));
    }
    std::vector<std::string> lines;
    lines.reserve(problems.size());
    for (const LevelProblem& problem : problems) {
        lines.push_back(shown + ": " + DescribeProblem(problem));
    }
    return lines;
}

std::vector<std::string> checkLevelFile(const std::filesystem::path& file) {
    const std::string shown = file.string();
    lk::Result<std::string> text = lk::fs::readFile(file);
    if (!text) {
        return {shown + ": error: " + text.error()};
    }
    lk::Result<LevelData> level = LevelFile::Parse(*text);
    if (!level) {
        return {shown + ": error: " + level.error()};
    }
    return levelRuleLines(shown, file, *level);
}

lk::Result<std::vector<std::filesystem::path>>
levelFilesIn(const std::vector<std::string>& arguments) {
    std::vector<std::filesystem::path> files;
    for (const std::string& argument : arguments) {
        const std::filesystem::path path(argument);
        std::error_code ec;
        if (!std::filesystem::is_directory(path, ec)) {
            if (!std::filesystem::exists(path, ec)) {
                return lk::makeError(argument + ": no such file or folder");
            }
            // A file named directly is taken whatever its extension; the ".json" test applies to
            // folder entries only.
            files.push_back(path);
            continue;
        }
        std::vector<std::filesystem::path> found;
        for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec) && it->path().extension() == ".json") {
                found.push_back(it->path());
            }
        }
        // A failed step ends the loop just as the last entry does. Without this test a half-listed
        // folder would pass for a complete one.
        if (ec) {
            return lk::makeError(argument + ": cannot list the folder: " + ec.message());
        }
        // Directory iteration has no specified order, so sorting keeps the output the same from
        // run to run. Arguments keep their own order.
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

} // namespace lumenkite
