#pragma once
// Runs the lumenkite program of this build as a user would, and gives back what it said and its
// exit status.

#include <map>
#include <string>
#include <vector>

namespace lk::test {

struct CommandResult {
    int status = -1; // the exit status; -1 when the program did not exit normally
    std::string out; // standard output
    std::string err; // standard error
};

// Runs `lumenkite args...` in `workingFolder` (the test's current folder when empty), with the
// environment of the test changed by `env` (a value of "" removes the variable). Standard input
// is empty; stdout and stderr are not terminals.
CommandResult runLumenkite(const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env = {},
                           const std::string& workingFolder = {});

// Starts `lumenkite args...` without waiting, output to /dev/null; the caller waits (waitpid).
int startLumenkite(const std::vector<std::string>& args);

// Any program, the same way (for scripts).
CommandResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env = {},
                         const std::string& workingFolder = {});

} // namespace lk::test
