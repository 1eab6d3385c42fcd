/*
 * Sends log messages through one spdlog logger with two sinks: stderr for the terminal, and one
 * that copies each message into the live captures. write() is the way in and first asks enabled(),
 * so a message that nobody would get costs little. Settings, captures and counters sit in one
 * State made on first use. A change to the minimum level, the terminal switch or the set of
 * captures must be followed by updateTerminal(), which turns them into the level of the terminal
 * sink.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <spdlog/details/null_mutex.h>
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace lk::log {

namespace {

spdlog::level::level_enum toSpdlog(Level level) {
    switch (level) {
    case Level::Info:
        return spdlog::level::info;
    case Level::Warning:
        return spdlog::level::warn;
    case Level::Error:
        return spdlog::level::err;
    }
    return spdlog::level::err;
}

Level fromSpdlog(spdlog::level::level_enum level) {
    // spdlog knows more levels: critical counts as Error, trace and debug as Info.
    if (level >= spdlog::level::err)
        return Level::Error;
    if (level == spdlog::level::warn)
        return Level::Warning;
    return Level::Info;
}

} // namespace

// The live captures. The capture sink appends to each under the registry lock, so a capture
// being destroyed waits for a message in flight.
struct CaptureRegistry {
    std::mutex mutex;
    std::vector<Capture*> captures;
    // Both counters change under the mutex but are atomic, so enabled() can read them without
    // taking it.
    std::atomic<int> liveCount{0};
    // A count rather than a flag: of two muting captures, the terminal stays quiet until the
    // second is gone too.
    std::atomic<int> mutingCount{0};

    void record(Level level, std::string_view message) {
        std::lock_guard lock(mutex);
        for (Capture* capture : captures)
            capture->append(level, message);
    }
};

namespace {

class CaptureSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    explicit CaptureSink(CaptureRegistry& registry) : registry_(registry) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is the bare text, so a capture holds neither the pattern's level mark nor
        // the frame number.
        registry_.record(fromSpdlog(msg.level),
                         std::string_view(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}

private:
    CaptureRegistry& registry_;
};

// The frame number shown in front of terminal lines (0: none shown).
std::atomic<std::int64_t> frameNumber{0};

// "%*" in the terminal pattern: "[frame N] " while a frame loop runs, nothing otherwise.
class FrameFlag final : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg&, const std::tm&,
                spdlog::memory_buf_t& dest) override {
        std::int64_t frame = frameNumber.load(std::memory_order_relaxed);
        if (frame > 0) {
            fmt::format_to(std::back_inserter(dest), "[frame {}] ", frame);
        }
    }
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<FrameFlag>();
    }
};

struct State {
    CaptureRegistry registry;
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> terminal;
    std::shared_ptr<spdlog::logger> logger;
    std::mutex configMutex;
    std::atomic<Level> minimum{Level::Info};
    std::atomic<bool> terminalOn{true};

    State() {
        terminal = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        auto formatter = std::make_unique<spdlog::pattern_formatter>(
            spdlog::pattern_time_type::local, std::string("\n"));
        // The flag has to be added first, because set_pattern looks it up while it builds the line
        // format. A warning 'slow' in frame 12 prints as '[frame 12] [warning] slow'.
        formatter->add_flag<FrameFlag>('*').set_pattern("%*[%l] %v");
        terminal->set_formatter(std::move(formatter));
        auto capture = std::make_shared<CaptureSink>(registry);
        capture->set_level(spdlog::level::trace);
        // Not registered with spdlog's global registry: the engine log is ours alone.
        logger = std::make_shared<spdlog::logger>(
            "lumenkite", spdlog::sinks_init_list{terminal, std::move(capture)});
        logger->set_level(spdlog::level::trace);
        // Flushes after each message, so the last lines before a crash are not left in a buffer.
        logger->flush_on(spdlog::level::trace);
        updateTerminal();
    }

    // Must follow the same rule as updateTerminal(), or write() would drop messages that the
    // terminal sink would take.
    bool terminalShows(Level level) const {
        return terminalOn.load() && registry.mutingCount.load() == 0 && level >= minimum.load();
    }

    void updateTerminal() {
        // Reading the settings and setting the sink must be one step: two threads could otherwise
        // store the older result last.
        std::lock_guard lock(configMutex);
        const bool on = terminalOn.load() && registry.mutingCount.load() == 0;
        terminal->set_level(on ? toSpdlog(minimum.load()) : spdlog::level::off);
    }
};

// Never destroyed, so messages written by static destructors at exit still have a log to go to.
State& state() {
    static State* instance = new State();
    return *instance;
}

} // namespace

std::string_view toString(Level level) {
    switch (level) {
    case Level::Info:
        return "info";
    case Level::Warning:
        return "warning";
    case Level::Error:
        return "error";
    }
    return "error";
}

void setFrameNumber(std::int64_t frame) {
    frameNumber.store(frame, std::memory_order_relaxed);
}

bool enabled(Level level) {
    State& s = state();
    return s.registry.liveCount.load() > 0 || s.terminalShows(level);
}

void write(Level level, std::string_view message) {
    // An Info message can pass here for a muting capture alone; the terminal sink, set to off,
    // then drops it.
    if (!enabled(level))
        return;
    // The view is passed as plain text, so braces in it are not read as a format.
    state().logger->log(toSpdlog(level), spdlog::string_view_t(message.data(), message.size()));
}

void setMinimumLevel(Level level) {
    state().minimum = level;
    state().updateTerminal();
}

Level minimumLevel() {
    return state().minimum.load();
}

void setTerminalOutput(bool on) {
    state().terminalOn = on;
    state().updateTerminal();
}

bool terminalOutput() {
    return state().terminalOn.load();
}

Capture::Capture(Echo echo) : echo_(echo) {
    State& s = state();
    {
        std::lock_guard lock(s.registry.mutex);
        s.registry.captures.push_back(this);
        ++s.registry.liveCount;
        if (echo_ == Echo::Mute)
            ++s.registry.mutingCount;
    }
    // Outside the block, so the registry lock is not held while configMutex is taken.
    s.updateTerminal();
}

Capture::~Capture() {
    State& s = state();
    {
        std::lock_guard lock(s.registry.mutex);
        auto& list = s.registry.captures;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        --s.registry.liveCount;
        if (echo_ == Echo::Mute)
            --s.registry.mutingCount;
    }
    s.updateTerminal();
}

// Copies the text, since the view does not own it. record() calls this with the registry lock
// held, so the order is registry lock first, then mutex_.
void Capture::append(Level level, std::string_view message) {
    std::lock_guard lock(mutex_);
    entries_.push_back(Entry{level, std::string(message)});
}

std::vector<Entry> Capture::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool Capture::contains(Level level, std::string_view substring) const {
    std::lock_guard lock(mutex_);
    // The level must match exactly: a warning is not found by a search for Info. An empty
    // substring fits any message of the level.
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.level == level && e.message.find(substring) != std::string::npos;
    });
}

std::size_t Capture::count(Level level) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; }));
}

std::size_t Capture::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void Capture::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::string Capture::dump() const {
    // mutex_ is not recursive, so methods that lock it, such as size(), must not be called from
    // here.
    std::lock_guard lock(mutex_);
    std::string out;
    for (const Entry& e : entries_) {
        out += '[';
        out += toString(e.level);
        out += "] ";
        out += e.message;
        out += '\n';
    }
    return out;
}

} // namespace lk::log
