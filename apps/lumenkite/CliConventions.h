#pragma once
// What every sub-command of `lumenkite` shares: the exit statuses, how a usage error is told
// (one short line), the checks for numbers and output paths, and the top-level parse that turns
// CLI11's errors into those conventions.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <string>

namespace lumenkite::cli {

// The exit statuses of every sub-command.
enum ExitStatus : int {
    Success = 0,     // the job was done
    Failed = 1,      // the job ran and failed: bad content, a check found problems, a failed
                     // write or download, a script error in a run
    CannotStart = 2, // bad arguments, or an environment that cannot serve the request
};

// The paragraph `--help` shows about them.
extern const char* const ExitStatusHelp;

// Prints "lumenkite <command>: <message>" to standard error and returns `status`.
int report(const std::string& command, const std::string& message, int status);

// Option checks whose failures read as one short line (CLI11's own range checks print the
// largest double in full).
CLI::Validator wholeNumber(std::int64_t min, std::int64_t max);
CLI::Validator nonNegativeNumber();

// Empty when a file can be written at `file` (its folder exists and is writable, or can be
// created; the file itself, if there, is not a folder); otherwise what stands in the way.
// Commands call it before their work so a bad path costs nothing.
std::string outputPathProblem(const std::filesystem::path& file);
// The same for a folder the command fills.
std::string outputFolderProblem(const std::filesystem::path& folder);

// Parses and runs `app` (whose sub-commands throw CLI::RuntimeError(status) from their
// callbacks) and returns the exit status: --help and --version give 0, every usage error one
// line on standard error and CannotStart.
int runCommandLine(CLI::App& app, int argc, char** argv);

} // namespace lumenkite::cli
