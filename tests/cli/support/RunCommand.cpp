/*
 * Starts programs with posix_spawn, either waiting for them or not. The waiting way sends both
 * output streams to files in a temporary folder, waits for the exit and then reads them back, so a
 * program may print any amount without blocking on a full pipe. The other way drops the output and
 * returns the process id, which the caller must wait for. Both build the argument vector with the
 * same helper.
 */
#include "support/RunCommand.h"

#include "common/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace lk::test {

namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The argument vector of `program args...`; its pointers point into `storage`.
std::vector<char*> argumentVector(std::vector<std::string>& storage) {
    // The pointers are good only while the strings in storage are neither changed nor moved, so
    // storage must outlive the spawn call. The null at the end is how posix_spawn finds the end of
    // the list.
    std::vector<char*> argv;
    for (std::string& a : storage) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    return argv;
}

} // namespace

CommandResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env,
                         const std::string& workingFolder) {
    // Removed with its files on return, so the output has to be read before that.
    TempFolder capture;
    const std::string outFile = (capture.path() / "out").string();
    const std::string errFile = (capture.path() / "err").string();

    // A map, so that a variable from env replaces the inherited one instead of standing beside it
    // as a duplicate.
    std::map<std::string, std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        std::size_t eq = entry.find('=');
        if (eq != std::string::npos) {
            environment[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
    }
    for (const auto& [name, value] : env) {
        if (value.empty()) {
            environment.erase(name);
        } else {
            environment[name] = value;
        }
    }
    std::vector<std::string> envText;
    for (const auto& [name, value] : environment) {
        envText.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& e : envText) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    std::vector<std::string> argText{program};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv = argumentVector(argText);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!workingFolder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    }
    pid_t pid = 0;
    CommandResult result;
    // posix_spawn returns an error number instead of setting errno. On failure the status stays -1
    // and err holds the reason.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        result.err = "could not start " + program;
        return result;
    }
    posix_spawn_file_actions_destroy(&actions);
    int wstatus = 0;
    // A signal caught by the test can interrupt the wait, which is then taken up again.
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal has no exit status, so -1 stays.
    if (WIFEXITED(wstatus)) {
        result.status = WEXITSTATUS(wstatus);
    }
    result.out = readAll(outFile);
    result.err = readAll(errFile);
    return result;
}

int startLumenkite(const std::vector<std::string>& args) {
    std::vector<std::string> argText{LK_LUMENKITE};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv = argumentVector(argText);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed =
        posix_spawn(&pid, argText.front().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The process is still running here; -1 means that none was started, so callers must check
    // before they signal or wait.
    return failed == 0 ? pid : -1;
}

CommandResult runLumenkite(const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env,
                           const std::string& workingFolder) {
    return runProgram(LK_LUMENKITE, args, env, workingFolder);
}

} // namespace lk::test
