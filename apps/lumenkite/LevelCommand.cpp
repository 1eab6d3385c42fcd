#include "LevelCommand.h"

#include "CliConventions.h"
#include "editor/LevelFile.h"
#include "engine/filesystem/FileIO.h"

#include <cstdio>
#include <memory>
#include <string>

namespace lumenkite {

namespace {

struct FmtOptions {
    std::string file;
    bool inPlace = false;
};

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
    if (*formatted == *text) {
        return 0; // already in form: the file and its time stamp stay as they are
    }
    lk::Result<void> written = lk::fs::writeFileAtomic(options.file, *formatted);
    if (!written) {
        return fail(written.error());
    }
    return 0;
}

} // namespace

void addLevelCommand(CLI::App& app) {
    CLI::App* level = app.add_subcommand("level", "Work with level files");
    level->require_subcommand(1);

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
    fmt->callback([options] { throw CLI::RuntimeError(formatLevel(*options)); });
}

} // namespace lumenkite
