/*
 * Parses JSON text and checks the top-level keys that the object building later relies on. The
 * checks run from the outside in, and the first one that fails ends the parse with a message
 * carrying the source label. What lies inside "objects" is not looked at here.
 */
#include "engine/serialize/SceneDocument.h"

#include <fmt/format.h>

namespace lk {

std::string_view formatName(SceneFileKind kind) {
    return kind == SceneFileKind::Scene ? kSceneFormat : kTemplateFormat;
}

namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] "; the id helps nobody.
std::string_view withoutExceptionId(std::string_view what) {
    // For "[a] b" the find gives 2, so 4 characters are removed and "b" is left. Text without a
    // leading bracket or without "] " comes back unchanged.
    if (!what.empty() && what.front() == '[') {
        if (std::size_t end = what.find("] "); end != std::string_view::npos) {
            what.remove_prefix(end + 2);
        }
    }
    return what;
}

Error fail(const std::string& source, std::string_view message) {
    return Error{fmt::format("{}: {}", source, message)};
}

} // namespace

Result<SceneDocument> parseSceneDocument(std::string_view text, SceneFileKind kind,
                                         std::string source) {
    SceneDocument doc;
    doc.kind = kind;
    try {
        doc.root = SceneJson::parse(text);
    } catch (const SceneJson::parse_error& e) {
        return fail(source, fmt::format("malformed JSON at byte {}: {}", e.byte,
                                        withoutExceptionId(e.what())));
    } catch (const std::exception& e) {
        return fail(source, fmt::format("malformed JSON: {}", withoutExceptionId(e.what())));
    }
    const SceneJson& root = doc.root;
    if (!root.is_object()) {
        return fail(source, "the file must hold a JSON object");
    }
    std::string_view wanted = formatName(kind);
    auto format = root.find("format");
    // The type test has to come first: get_ref below throws when the value is not a string.
    if (format == root.end() || !format->is_string()) {
        return fail(source, fmt::format("\"format\" must be the string \"{}\"", wanted));
    }
    if (format->get_ref<const std::string&>() != wanted) {
        return fail(source, fmt::format("\"format\" is \"{}\", expected \"{}\"",
                                        format->get_ref<const std::string&>(), wanted));
    }
    auto version = root.find("version");
    // The JSON type counts, not just the value: 1 is accepted, while 1.0 is parsed as a
    // floating-point number and refused.
    if (version == root.end() || !version->is_number_integer()) {
        return fail(source, "\"version\" must be an integer");
    }
    if (version->get<std::int64_t>() != kSceneFormatVersion) {
        return fail(source, fmt::format("version {} is not supported (this reader reads {})",
                                        version->get<std::int64_t>(), kSceneFormatVersion));
    }
    auto objects = root.find("objects");
    if (objects == root.end() || !objects->is_array()) {
        return fail(source, "\"objects\" must be an array");
    }
    // Moved only now, because each failure above still needs the label for its message.
    doc.source = std::move(source);
    return doc;
}

} // namespace lk
