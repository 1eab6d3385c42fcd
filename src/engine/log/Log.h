#pragma once
// The engine log: information, warnings and errors, written from any thread.
//
// Terminal output goes to stderr, one "[info] text" / "[warning] text" / "[error] text" line per
// message, bytes passed through unchanged (UTF-8). It is on by default and shows every level;
// setMinimumLevel() and setTerminalOutput() narrow it.
//
// Capture records every message written while it lives, whatever the terminal settings. By
// default a capture also mutes the terminal while it lives (Capture::Echo::Mute), so a test that
// provokes warnings on purpose stays quiet and can still print capture.dump() on failure; a
// capture made with Echo::Keep leaves the terminal as it is. Messages written while no muting
// capture lives reach the terminal as usual, so unexpected messages in tests remain visible.

#include <cstddef>
#include <cstdint>
#include <fmt/format.h>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lk::log {

enum class Level { Info, Warning, Error };

std::string_view toString(Level level); // "info", "warning", "error"

void write(Level level, std::string_view message);

// True when a message of this level would reach the terminal or a capture; the formatting
// overloads below skip the formatting work otherwise.
bool enabled(Level level);

void setMinimumLevel(Level level); // terminal only; captures record every level
Level minimumLevel();
void setTerminalOutput(bool on);
// Shows "[frame N] " in front of terminal lines from now on; 0 shows none. Set by the host's
// frame loop, so a run's log says when each thing happened.
void setFrameNumber(std::int64_t frame);
bool terminalOutput();

inline void info(std::string_view message) {
    write(Level::Info, message);
}
inline void warning(std::string_view message) {
    write(Level::Warning, message);
}
inline void error(std::string_view message) {
    write(Level::Error, message);
}

// fmt-style overloads; at least one argument, so info("text") picks the plain overload above.
template <class A, class... Args>
void info(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
    if (enabled(Level::Info))
        write(Level::Info, fmt::format(format, std::forward<A>(a), std::forward<Args>(args)...));
}
template <class A, class... Args>
void warning(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
    if (enabled(Level::Warning))
        write(Level::Warning, fmt::format(format, std::forward<A>(a), std::forward<Args>(args)...));
}
template <class A, class... Args>
void error(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
    if (enabled(Level::Error))
        write(Level::Error, fmt::format(format, std::forward<A>(a), std::forward<Args>(args)...));
}

struct Entry {
    Level level;
    std::string message;
    bool operator==(const Entry&) const = default;
};

class Capture {
public:
    enum class Echo { Mute, Keep };

    explicit Capture(Echo echo = Echo::Mute);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Entry> entries() const;
    bool contains(Level level, std::string_view substring) const;
    std::size_t count(Level level) const;
    std::size_t size() const;
    void clear();
    // Every recorded message as "[level] text" lines, for test failure output.
    std::string dump() const;

private:
    friend struct CaptureRegistry;
    void append(Level level, std::string_view message);

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    Echo echo_;
};

} // namespace lk::log
