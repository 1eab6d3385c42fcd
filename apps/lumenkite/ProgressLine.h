#pragma once
// One line of progress on a terminal, redrawn in place ("\r"), with messages printed above it:
//
//   [##########..........]  48%  1.2 MiB / 2.5 MiB  3.4 MiB/s  tables.bundle
//
// Not on a terminal (a pipe, a log file, CI) nothing is redrawn: the owner prints plain lines.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace lumenkite {

class ProgressLine {
public:
    explicit ProgressLine(std::FILE* out);

    bool onTerminal() const { return terminal_; }
    // Redraws the line (at most every 100 ms unless `force`); nothing off a terminal.
    void show(double done, double total, double bytesPerSecond, std::string_view label,
              bool force = false);
    // Prints a message on a line of its own, above the progress line.
    void print(std::string_view line);
    // Removes the progress line.
    void clear();

private:
    std::FILE* out_;
    bool terminal_;
    bool shown_ = false;
    std::int64_t lastDrawMs_ = 0;
    std::string last_;
};

// "512 B", "12.5 KiB", "3.4 MiB", "1.2 GiB".
std::string byteText(double bytes);

} // namespace lumenkite
