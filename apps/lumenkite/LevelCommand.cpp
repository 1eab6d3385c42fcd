/*
 * Registers the `level` command with its two subcommands, and does their work in formatLevel and
 * checkLevels. CLI11 fills an options struct while parsing, then runs the callback, which calls
 * the worker and throws its exit status. Results go to standard output, while warnings and the
 * summary go to standard error, so the output can be piped. Both workers test the flush of
 * standard output, since a buffered write may fail only there.
 */
#include "LevelCommand.h"

#include "CliConventions.h"
#include "LevelChecks.h"
#include "editor/LevelFile.h"
#include "engine/filesystem/FileIO.h"

#include <cstdio>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

namespace lumenkite {

namespace {

struct FmtOptions {
    std::string file;
    bool inPlace = false;
};

// For a run that had its input and then failed. A file that cannot be read is reported as
// CannotStart instead, so the two cases have different statuses.
int fail(const std::string& message) {
    return cli::report("level fmt", message, cli::Failed);
}

int formatLevel(const FmtOptions& options) {
    lk::Result<std::string> text = lk::fs::readFile(options.file);
    if (!text) {
        return cli::report("level fmt", text.error(), cli::CannotStart);
    }
    lk::Result<LevelFile::Reformatted> reformatted = LevelFile::Reformat(*text);
    if (!reformatted) {
        return fail(options.file + ": " + reformatted.error() + " (the file is left as it is)");
    }
    // Dropped members are only warnings: they go to standard error before any output and leave the
    // exit status alone.
    for (const std::string& member : reformatted->droppedMembers) {
        std::fprintf(stderr,
                     "lumenkite level fmt: %s: warning: drops the member %s (the level has "
                     "no such field)\n",
                     options.file.c_str(), member.c_str());
    }
    const std::string* formatted = &reformatted->text;
    if (!options.inPlace) {
        // Exactly the bytes a save writes (no line break), so the output is a level file too.
        if (std::fwrite(formatted->data(), 1, formatted->size(), stdout) != formatted->size() ||
            std::fflush(stdout) != 0) {
            return fail("cannot write to standard output");
        }
        return 0;
    }
    // Compares the whole text byte for byte, so even a difference in white space or a final line
    // break leads to a rewrite.
    if (*formatted == *text) {
        return 0; // already in form: the file and its time stamp stay as they are
    }
    lk::Result<void> written = lk::fs::writeFileAtomic(options.file, *formatted);
    if (!written) {
        return fail(written.error());
    }
    return 0;
}

struct CheckOptions {
    std::vector<std::string> paths;
    bool quiet = false;
};

// Goes through the files in the order levelFilesIn gives and prints each file's lines before it
// reads the next. An unreadable file adds its one error line and the loop goes on. A bad argument
// is found earlier, before any file is checked, and ends the command as CannotStart.
int checkLevels(const CheckOptions& options) {
    lk::Result<std::vector<std::filesystem::path>> files = levelFilesIn(options.paths);
    if (!files) {
        return cli::report("level check", files.error(), cli::CannotStart);
    }
    std::size_t problems = 0;
    std::size_t filesWithProblems = 0;
    for (const std::filesystem::path& file : *files) {
        const std::vector<std::string> lines = checkLevelFile(file);
        for (const std::string& line : lines) {
            std::printf("%s\n", line.c_str());
        }
        // Counts lines, so an error line weighs as much as a rule finding. A file with three lines
        // adds 3 here and 1 to the count of files.
        problems += lines.size();
        filesWithProblems += lines.empty() ? 0 : 1;
    }
    if (std::fflush(stdout) != 0) {
        return cli::report("level check", "cannot write to standard output", cli::Failed);
    }
    if (!options.quiet) {
        std::string summary =
            fmt::format("{} level file{}, ", files->size(), files->size() == 1 ? "" : "s");
        // With 3 files, one of which has 2 lines, the summary reads "3 level files, 2 problems in
        // 1 of them". A folder without level files gives "0 level files, no problems" and counts
        // as success.
        summary += problems == 0 ? "no problems"
                                 : fmt::format("{} problem{} in {} of them", problems,
                                               problems == 1 ? "" : "s", filesWithProblems);
        std::fprintf(stderr, "lumenkite level check: %s\n", summary.c_str());
    }
    return problems == 0 ? cli::Success : cli::Failed;
}

} // namespace

void addLevelCommand(CLI::App& app) {
    CLI::App* level = app.add_subcommand("level", "Work with level files");
    // `level` does nothing by itself; exactly one subcommand must follow, or parsing fails.
    level->require_subcommand(1);

    // The options are bound by reference and filled after this function has returned. The
    // callback's copy of the shared pointer keeps them alive until then.
    auto options = std::make_shared<FmtOptions>();
    CLI::App* fmt = level->add_subcommand(
        "fmt",
        "Rewrite a level file in the form the level editor saves: one line of compact "
        "JSON, fields in their order, unknown members dropped (each one named in a warning). "
        "Prints the result, or replaces the file atomically with --in-place. A file that "
        "does not parse, or holds none of the level's members, is reported and left "
        "untouched (exit status 1).");
    fmt->add_option("FILE", options->file, "the level file (.json)")->required();
    fmt->add_flag("-i,--in-place", options->inPlace,
                  "replace FILE instead of printing (unchanged when already in form)");
    // A CLI11 callback returns nothing, so the exit status travels in the exception, zero for
    // success included.
    fmt->callback([options] { throw CLI::RuntimeError(formatLevel(*options)); });

    auto checks = std::make_shared<CheckOptions>();
    CLI::App* check = level->add_subcommand(
        "check",
        "Check level files against the rules the level editor shows in its problems panel: "
        "the start SP is 0 or more; every road reaches the end node; every turn has waves and "
        "every wave a road; every map item stands on the map; no two tower beds share a spot; "
        "the file's name and folder match its level number. A FOLDER stands for every .json "
        "file under it. Prints one line per problem on standard output, "
        "\"FILE: warning: PLACE: WHAT\" (\"FILE: error: WHAT\" for a file that cannot be "
        "read or does not parse as a level), and a summary on standard error. Exit status 1 "
        "when anything is found, so a content pipeline can gate on it.");
    check->add_option("FILE", checks->paths, "level files (.json) or folders of them")->required();
    check->add_flag("-q,--quiet", checks->quiet, "no summary line, only the problems");
    check->callback([checks] { throw CLI::RuntimeError(checkLevels(*checks)); });
}

} // namespace lumenkite
