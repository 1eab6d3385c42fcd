/*
 * Holds the command line to one set of conventions: validators and path checks return an empty
 * string for good input and a short message otherwise, and the parse turns each outcome into an
 * exit status. Sub-command callbacks run inside the parse and hand their status back as an
 * exception. A usage error is first looked at as a mistyped or absent command name, and falls back
 * to CLI11's own message, cut to length.
 */
#include "CliConventions.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace lumenkite::cli {

namespace fs = std::filesystem;

const char* const ExitStatusHelp =
    "Exit status: 0 success; 1 the job ran and failed (content that does not parse or is not "
    "what the command takes, a check that found problems, a write or download that failed, a "
    "script error in a run); 2 the command could not start (bad arguments, or an environment "
    "that cannot serve the request, such as no display for --window).";

int report(const std::string& command, const std::string& message, int status) {
    std::fprintf(stderr, "lumenkite %s: %s\n", command.c_str(), message.c_str());
    return status;
}

namespace {

// Outside text quoted in a message, cut so that a pasted megabyte stays one line.
std::string quotedWord(const std::string& text) {
    constexpr std::size_t kMax = 40;
    return "'" + (text.size() <= kMax ? text : text.substr(0, kMax) + "...") + "'";
}

} // namespace

// The whole text must be a number: from_chars takes no leading space or plus sign, reports
// overflow through ec, and stops early on "12x", which the end test then refuses. Both bounds are
// allowed, so with 1 to 5 the text "5" passes and "6" does not. The lambda copies the bounds and
// the range text because it outlives this call.
CLI::Validator wholeNumber(std::int64_t min, std::int64_t max) {
    std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            std::int64_t value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size() || value < min ||
                value > max) {
                return quotedWord(text) + " is not a whole number from " + range;
            }
            return {};
        },
        "INT " + range);
}

CLI::Validator nonNegativeNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // Written as !(value >= 0) so that "nan", which from_chars can read, fails too; "inf"
            // is caught by the upper bound.
            if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0) ||
                value > 1e9) {
                return quotedWord(text) + " is not a number from 0 to 1e9";
            }
            return {};
        },
        "NUMBER >= 0");
}

std::string outputFolderProblem(const fs::path& folder) {
    std::error_code ec;
    // The nearest folder that exists must be writable: everything below it can be created.
    fs::path existing = folder.empty() ? fs::path(".") : folder;
    // Climbs towards the root until something exists. For "out/a/b" with just "out" there, it
    // tries "out/a/b", "out/a" and stops at "out". A relative path with nothing left to climb,
    // such as "new", falls back to the current folder; comparing a path with its own parent ends
    // the loop at a root.
    while (!fs::exists(existing, ec)) {
        if (!existing.has_parent_path() || existing.parent_path() == existing) {
            existing = ".";
            break;
        }
        existing = existing.parent_path();
    }
    // The climb can end at a file: "notes.txt/out" stops at "notes.txt", below which no folder can
    // be made.
    if (!fs::is_directory(existing, ec)) {
        return existing.string() + " is not a folder";
    }
    // Creating an entry in a folder takes both write and search permission on it.
    if (::access(existing.c_str(), W_OK | X_OK) != 0) {
        return "cannot write in " + existing.string() + " (" + std::strerror(errno) + ")";
    }
    return {};
}

std::string outputPathProblem(const fs::path& file) {
    std::error_code ec;
    if (file.empty()) {
        return "the output file name is empty";
    }
    if (fs::is_directory(file, ec)) {
        return file.string() + " is a folder, not a file";
    }
    fs::path folder = file.parent_path();
    // A bare name such as "shot.png" has an empty parent, which means the current folder.
    return outputFolderProblem(folder.empty() ? fs::path(".") : folder);
}

namespace {

std::string commandNames(const CLI::App& app) {
    std::string names;
    // The empty filter lists every declared sub-command; the overload without arguments would list
    // just the parsed ones.
    for (const CLI::App* sub : app.get_subcommands({})) {
        names += (names.empty() ? "" : ", ") + sub->get_name();
    }
    return names;
}

// "lumenkite", "lumenkite table": the command a usage error belongs to.
std::string commandPath(const CLI::App& app) {
    std::string path = app.get_name().empty() ? "lumenkite" : app.get_name();
    const CLI::App* at = &app;
    while (true) {
        // Follows the parsed sub-commands down from the top, so an error in a nested command is
        // told under its full path.
        std::vector<const CLI::App*> used =
            at->get_subcommands([](const CLI::App* sub) { return sub->parsed(); });
        if (used.empty()) {
            return path;
        }
        at = used.front();
        path += " " + at->get_name();
    }
}

// A sub-command name that is not one: CLI11 would call it an extra argument or say that a
// sub-command is required. Checks each level that has sub-commands and no positional
// arguments (where every word must name a sub-command).
bool reportUnknownCommand(CLI::App& app, int argc, char** argv) {
    CLI::App* at = &app;
    std::string path = "lumenkite";
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        // Options are skipped wherever they stand; the walk looks for command names alone.
        if (word.starts_with("-")) {
            continue;
        }
        // A command without sub-commands has been reached, so the remaining words are its own
        // arguments and the error lies elsewhere.
        if (at->get_subcommands({}).empty()) {
            return false;
        }
        CLI::App* sub = nullptr;
        try {
            // CLI11 throws for a name it does not know. For "lumenkite doc colour" the first word
            // moves the walk to doc, and the second ends here with "lumenkite doc: unknown command
            // 'colour'".
            sub = at->get_subcommand(word);
        } catch (const CLI::OptionNotFound&) {
            std::fprintf(stderr, "%s: unknown command %s (commands: %s)\n", path.c_str(),
                         quotedWord(word).c_str(), commandNames(*at).c_str());
            return true;
        }
        at = sub;
        path += " " + word;
    }
    // The words ran out at a level that still wants a command, as with a plain "lumenkite doc".
    if (!at->get_subcommands({}).empty()) {
        std::fprintf(stderr, "%s: name a command: %s (%s --help says what they do)\n", path.c_str(),
                     commandNames(*at).c_str(), path.c_str());
        return true;
    }
    return false;
}

// Every command's --help ends with the exit statuses.
void addExitStatusFooter(CLI::App& app) {
    const std::string footer = app.get_footer();
    app.footer(footer.empty() ? std::string(ExitStatusHelp) : footer + "\n\n" + ExitStatusHelp);
    for (CLI::App* sub : app.get_subcommands({})) {
        addExitStatusFooter(*sub);
    }
}

} // namespace

int runCommandLine(CLI::App& app, int argc, char** argv) {
    // The footers must be in place before parsing, since a help request is answered from the catch
    // blocks below.
    addExitStatusFooter(app);
    try {
        // CLI11 derives the exceptions caught first from ParseError, so the general handler has to
        // stay last; placed earlier, it would turn a finished job or a help request into a usage
        // error.
        app.parse(argc, argv);
    } catch (const CLI::RuntimeError& e) {
        return e.get_exit_code(); // the sub-command's own status; it has said what happened
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        bool helpAsked = false;
        for (int i = 1; i < argc; ++i) {
            helpAsked =
                helpAsked || std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
        }
        if (!helpAsked && reportUnknownCommand(app, argc, argv)) {
            return CannotStart;
        }
        std::string message = e.what();
        constexpr std::size_t kMax = 200;
        if (message.size() > kMax) {
            message = message.substr(0, kMax) + "...";
        }
        std::string path = commandPath(app);
        std::fprintf(stderr, "%s: %s (%s --help)\n", path.c_str(), message.c_str(), path.c_str());
        return CannotStart;
    }
    // Reached when the chosen callback returned without throwing a status.
    return Success;
}

} // namespace lumenkite::cli
