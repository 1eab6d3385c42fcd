/*
 * Gives window code an X display for as long as one object lives. The constructor does all the
 * work and leaves either ready() true or a text in reason(), so callers build it before opening a
 * window and check ready() first. pid_ and ownsDisplay_ record what was started or set, and the
 * destructor undoes just that.
 */
#pragma once
// A display for window tests: the one in DISPLAY, else a private Xvfb server started for the
// test and stopped after it. Not ready (with the reason) when neither can be had.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program; the server inherits the environment through it.
extern char** environ;

namespace lk::test {

class XvfbDisplay {
public:
    XvfbDisplay() {
        const char* existing = std::getenv("DISPLAY");
        // An empty DISPLAY counts as none.
        if (existing != nullptr && *existing != '\0') {
            ready_ = true;
            return;
        }
        const char* server = "/usr/bin/Xvfb";
        if (!std::filesystem::exists(server)) {
            reason_ = "no DISPLAY and no Xvfb (scripts/install-deps installs the xvfb package)";
            return;
        }
        // Starting from the process id spreads parallel test runs over 100 to 599: process 1234
        // starts at 334. The loop then steps past numbers whose socket or lock file exists.
        int n = 100 + static_cast<int>(getpid() % 500);
        while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
               std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
            ++n;
        }
        std::string display = ":" + std::to_string(n);
        // argv needs writable char pointers, so the arguments live in named strings that outlast
        // the spawn call.
        std::string arg0 = "Xvfb";
        std::string screen = "-screen";
        std::string zero = "0";
        std::string geometry = "800x600x24";
        std::string noTcp = "-nolisten";
        std::string tcp = "tcp";
        char* argv[] = {arg0.data(),     display.data(), screen.data(), zero.data(),
                        geometry.data(), noTcp.data(),   tcp.data(),    nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int failed = posix_spawn(&pid_, server, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) {
            reason_ = "Xvfb could not be started";
            // After a failed spawn the value is unspecified, and the destructor must not signal
            // it.
            pid_ = 0;
            return;
        }
        // Ready once its socket exists; give up if the server exits or takes over 20 s.
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        // 400 rounds of 50 ms make up the 20 s.
        for (int i = 0; i < 400 && !std::filesystem::exists(socket); ++i) {
            int status = 0;
            // WNOHANG returns 0 while the server runs. A match means it has ended and been reaped,
            // so its id may be reused and is forgotten.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                reason_ = "Xvfb exited at start";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!std::filesystem::exists(socket)) {
            // pid_ stays set here, so the destructor still stops the slow server.
            reason_ = "Xvfb did not open its display";
            return;
        }
        setenv("DISPLAY", display.c_str(), 1);
        ownsDisplay_ = true;
        ready_ = true;
    }
    ~XvfbDisplay() {
        if (ownsDisplay_) {
            unsetenv("DISPLAY");
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            // Waits for the server to end, so no zombie process remains.
            waitpid(pid_, &status, 0);
        }
    }
    // A copy would stop the same server twice.
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ready() const { return ready_; }
    const std::string& reason() const { return reason_; }

private:
    pid_t pid_ = 0;
    bool ready_ = false;
    bool ownsDisplay_ = false;
    std::string reason_;
};

} // namespace lk::test
