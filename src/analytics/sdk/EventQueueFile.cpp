/*
 * Converts between the queue file's text and events in memory, in both directions. The writing
 * functions each produce complete lines, and writeQueueFile joins a header and event lines into a
 * compacted file. parseQueueFile replays such text from top to bottom: it checks the header,
 * appends events as their lines appear and erases the ones a removal line names. Because removals
 * act on what has been read so far, the order of lines decides the result.
 */
#include "analytics/sdk/EventQueueFile.h"

#include "analytics/sdk/EventJson.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

namespace lumenkite::sdk {

using nlohmann::json;

namespace {

constexpr const char* kHeaderKey = "lumenkite_analytics_queue";
constexpr const char* kRemovedKey = "removed";

// Cuts the first line off `rest` and returns it without its line break, LF or CRLF. Both are views
// into the caller's bytes, so nothing is copied. A last line without a break is still returned,
// and `rest` is then empty, which ends the caller's loop.
std::string_view nextLine(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

// Empty input fails here too, since an empty first line is not valid JSON. Only header problems
// make the whole parse fail; later ones are counted in the result, and reading goes on.
lk::Result<QueueFileContents> parseQueueFile(std::string_view bytes) {
    std::string_view rest = bytes;
    const json header = json::parse(nextLine(rest), nullptr, /*allow_exceptions=*/false);
    if (header.is_discarded() || !header.is_object() || !header.contains(kHeaderKey)) {
        return lk::makeError("not an analytics queue file (the first line is not its header)");
    }
    const json& version = header[kHeaderKey];
    if (!version.is_number_integer() || version.get<std::int64_t>() != kQueueFileVersion) {
        return lk::makeError("analytics queue file of an unknown version");
    }
    QueueFileContents contents;
    std::uint64_t lastSeq = 0;
    std::size_t lineNumber = 1;
    auto skip = [&contents, &lineNumber](const std::string& reason) {
        if (contents.skippedLines++ == 0) {
            contents.firstProblem = "line " + std::to_string(lineNumber) + ": " + reason;
        }
    };
    while (!rest.empty()) {
        const std::string_view line = nextLine(rest);
        ++lineNumber;
        if (isBlank(line)) {
            continue;
        }
        const json value = json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (value.is_discarded()) {
            skip("not valid JSON");
            continue;
        }
        if (value.is_object() && value.contains(kRemovedKey)) {
            const json& removed = value[kRemovedKey];
            // A removal object may have no other key, so an event line that also carries "removed"
            // is skipped rather than half understood.
            if (!removed.is_array() || value.size() != 1) {
                skip("a removal line is {\"removed\":[seq, ...]}");
                continue;
            }
            std::unordered_set<std::uint64_t> gone;
            for (const json& seq : removed) {
                // A non-negative integer is parsed as unsigned, so negative numbers, fractions and
                // strings in the list are passed over while its other entries still apply.
                if (seq.is_number_unsigned()) {
                    gone.insert(seq.get<std::uint64_t>());
                }
            }
            // Numbers that match no event change nothing. `lastSeq` stays as it is: after events 1
            // and 2 and {"removed":[2]}, a later event must still have a seq of at least 3.
            std::erase_if(contents.events,
                          [&gone](const QueuedEvent& e) { return gone.contains(e.seq); });
            continue;
        }
        auto event = eventFromJson(value);
        if (!event) {
            skip(event.error());
            continue;
        }
        // Starting from 0, this also refuses seq 0, the value of an event that was never given a
        // number.
        if (event->seq <= lastSeq) {
            skip("'seq' does not increase");
            continue;
        }
        lastSeq = event->seq;
        contents.events.push_back(std::move(*event));
    }
    return contents;
}

std::string queueFileHeader() {
    json header = json::object();
    header[kHeaderKey] = kQueueFileVersion;
    return header.dump() + "\n";
}

// The dump has no indentation and JSON escapes line breaks inside strings, so an event fills
// exactly one line, as the line-based reader requires.
std::string queueFileEventLine(const QueuedEvent& event) {
    // Invalid UTF-8 in a name or property is replaced rather than refused: the event is still
    // worth keeping.
    return toJson(event).dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

// Seqs 3 and 4 give {"removed":[3,4]}. An empty span gives an empty list, which the reader accepts
// and which removes nothing.
std::string queueFileRemovalLine(std::span<const std::uint64_t> seqs) {
    json line = json::object();
    line[kRemovedKey] = std::vector<std::uint64_t>(seqs.begin(), seqs.end());
    return line.dump() + "\n";
}

std::string writeQueueFile(const std::vector<QueuedEvent>& events) {
    std::string out = queueFileHeader();
    for (const QueuedEvent& event : events) {
        out += queueFileEventLine(event);
    }
    return out;
}

} // namespace lumenkite::sdk
