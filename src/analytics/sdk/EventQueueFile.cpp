#include "analytics/sdk/EventQueueFile.h"

#include "analytics/sdk/EventJson.h"

#include <nlohmann/json.hpp>

namespace lumenkite::sdk {

using nlohmann::json;

namespace {

constexpr const char* kHeaderKey = "lumenkite_analytics_queue";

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
        auto event = eventFromJson(value);
        if (!event) {
            skip(event.error());
            continue;
        }
        if (!contents.events.empty() && event->seq <= contents.events.back().seq) {
            skip("'seq' does not increase");
            continue;
        }
        contents.events.push_back(std::move(*event));
    }
    return contents;
}

std::string writeQueueFile(const std::vector<QueuedEvent>& events) {
    json header = json::object();
    header[kHeaderKey] = kQueueFileVersion;
    std::string out = header.dump() + "\n";
    for (const QueuedEvent& event : events) {
        // Invalid UTF-8 in a name or property is replaced rather than refused: the event is
        // still worth keeping.
        out += toJson(event).dump(-1, ' ', false, json::error_handler_t::replace);
        out += '\n';
    }
    return out;
}

} // namespace lumenkite::sdk
