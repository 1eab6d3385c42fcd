/*
 * Draws a text progress bar in place on a terminal and formats byte counts for it. show() draws,
 * clear() blanks the line, and print() uses clear() to put a message above it and then draws the
 * bar again. They share last_, the text drawn last, and shown_, which tells whether that text is
 * on screen. Off a terminal shown_ stays false, so print() just writes a plain line.
 */
#include "ProgressLine.h"

#include <algorithm>
#include <chrono>
#include <unistd.h>

namespace lumenkite {

namespace {

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::string byteText(double bytes) {
    static constexpr const char* units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    int unit = 0;
    // Stops at the last unit, so larger values stay in TiB: 1536 gives "1.5 KiB", 512 stays "512
    // B".
    while (bytes >= 1024 && unit < 4) {
        bytes /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
    return text;
}

ProgressLine::ProgressLine(std::FILE* out) : out_(out), terminal_(::isatty(fileno(out)) != 0) {}

void ProgressLine::show(double done, double total, double bytesPerSecond, std::string_view label,
                        bool force) {
    if (!terminal_) {
        return;
    }
    const std::int64_t now = nowMs();
    // After clear() shown_ is false, so the next show() draws without waiting for the 100 ms.
    if (!force && shown_ && now - lastDrawMs_ < 100) {
        return;
    }
    lastDrawMs_ = now;
    constexpr int kWidth = 24;
    // A total of zero gives an empty bar instead of a division by zero, and the clamp keeps both
    // fill lengths from going negative. 512 of 2048 gives 0.25: 6 '#', 18 '.' and 25%.
    const double share = total > 0 ? std::clamp(done / total, 0.0, 1.0) : 0.0;
    const int filled = static_cast<int>(share * kWidth);
    std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(kWidth - filled), '.') + "]";
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, " %3d%%  %s / %s  %s/s  ", static_cast<int>(share * 100),
                  byteText(done).c_str(), byteText(total).c_str(),
                  byteText(bytesPerSecond).c_str());
    line += numbers;
    line += label;
    // Pads over what a longer previous line left; "\x1b[K" would do too, but not everywhere.
    std::string padded = line;
    if (last_.size() > line.size()) {
        padded.append(last_.size() - line.size(), ' ');
    }
    std::fprintf(out_, "\r%s", padded.c_str());
    std::fflush(out_);
    last_ = line;
    shown_ = true;
}

void ProgressLine::clear() {
    if (terminal_ && shown_) {
        std::fprintf(out_, "\r%s\r", std::string(last_.size(), ' ').c_str());
        std::fflush(out_);
        shown_ = false;
    }
}

void ProgressLine::print(std::string_view line) {
    const bool redraw = shown_;
    clear();
    std::fprintf(out_, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(out_);
    if (redraw) {
        // clear() leaves last_ untouched, which is what makes this redraw possible.
        std::fprintf(out_, "\r%s", last_.c_str());
        std::fflush(out_);
        shown_ = true;
    }
}

} // namespace lumenkite
