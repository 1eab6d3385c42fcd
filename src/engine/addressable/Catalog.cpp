/*
 * Turns catalog text into a checked Catalog and writes one back as JSON. Reading stops at the
 * first problem and returns an error that names the source and, for a location, its index. Each
 * location is checked by itself first; the dependency check runs last because it needs the
 * complete set of keys. Code that receives a parsed catalog can therefore rely on unique keys,
 * known dependencies without cycles, and paths that cannot climb out of their root.
 */
#include "engine/addressable/Catalog.h"

#include "engine/text/JsonDocument.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace lk::addressable {

namespace {

using nlohmann::json;

// Upper-case digits are refused, so a digest has a single spelling; it is compared as text and
// also serves as a file name in the cache.
bool isHexDigest(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Empty when `path` is relative, uses forward slashes and has no empty, "." or ".." part.
std::string relativePathProblem(std::string_view path) {
    if (path.empty()) {
        return "is empty";
    }
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        return "holds a backslash or a NUL";
    }
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: for "a/" the second round starts
    // at 2, the length of the path, and finds an empty part. "a/b" ends at the break after "b".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        std::string_view part = path.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part == "." || part == "..") {
            return "has an empty, \".\" or \"..\" part";
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return {};
}

std::string internalIdProblem(const std::string& id) {
    for (std::string_view root : {kPackagedContentRoot, kContentServerRoot}) {
        if (id.starts_with(root)) {
            // Only the part after the root is checked, since the root is a fixed prefix and not a
            // part of the relative path. An id under "Assets/" is checked whole.
            std::string problem = relativePathProblem(std::string_view(id).substr(root.size()));
            return problem.empty() ? problem : "below " + std::string(root) + " " + problem;
        }
    }
    if (id.starts_with("Assets/")) {
        return relativePathProblem(id);
    }
    return "must begin with \"Assets/\", \"" + std::string(kPackagedContentRoot) + "\" or \"" +
           std::string(kContentServerRoot) + "\"";
}

// An optional member that is absent reads as an empty string, so callers cannot tell it from one
// given as "". Being required covers presence only; readEntry tests for emptiness itself.
Result<std::string> text(const json& object, const char* member, bool required,
                         const std::string& where) {
    auto it = object.find(member);
    if (it == object.end()) {
        if (required) {
            return makeError(where + " has no \"" + member + "\"");
        }
        return std::string();
    }
    if (!it->is_string()) {
        return makeError(where + ": \"" + member + "\" must be text");
    }
    return it->get<std::string>();
}

Result<CatalogEntry> readEntry(const json& value, const std::string& where) {
    if (!value.is_object()) {
        return makeError(where + " must be an object");
    }
    for (const auto& [member, ignored] : value.items()) {
        (void)ignored;
        static const std::set<std::string> known{"key",  "provider", "internalId",
                                                 "hash", "size",     "dependencies"};
        // Refusing unknown members turns a misspelt optional one, such as "dependancies", into an
        // error; otherwise it would silently count as absent.
        if (!known.contains(member)) {
            return makeError(where + ": unknown member \"" + member + "\"");
        }
    }
    CatalogEntry entry;
    for (auto [field, member] : {std::pair{&entry.key, "key"},
                                 {&entry.provider, "provider"},
                                 {&entry.internalId, "internalId"}}) {
        auto read = text(value, member, true, where);
        if (!read) {
            return makeError(read.error());
        }
        if (read->empty()) {
            return makeError(where + ": \"" + member + "\" is empty");
        }
        *field = std::move(*read);
    }
    if (std::string problem = internalIdProblem(entry.internalId); !problem.empty()) {
        return makeError(where + ": \"internalId\" " + problem);
    }
    auto hash = text(value, "hash", false, where);
    if (!hash) {
        return makeError(hash.error());
    }
    if (!hash->empty() && !isHexDigest(*hash)) {
        return makeError(where + ": \"hash\" must be 32 lower-case hex digits");
    }
    entry.hash = std::move(*hash);
    if (entry.hash.empty() && entry.internalId.starts_with(kContentServerRoot)) {
        // A download is checked against its hash before it is used.
        return makeError(where + ": a file on the content server needs its \"hash\"");
    }
    if (auto size = value.find("size"); size != value.end()) {
        // The parser stores non-negative whole numbers as unsigned, so -1, 1.5 and even 5.0 are
        // refused here.
        if (!size->is_number_unsigned()) {
            return makeError(where + ": \"size\" must be a whole number of bytes");
        }
        entry.size = size->get<std::uint64_t>();
    }
    if (auto deps = value.find("dependencies"); deps != value.end()) {
        if (!deps->is_array()) {
            return makeError(where + ": \"dependencies\" must be an array of keys");
        }
        for (const json& dep : *deps) {
            if (!dep.is_string()) {
                return makeError(where + ": \"dependencies\" holds a non-text entry");
            }
            entry.dependencies.push_back(dep.get<std::string>());
        }
    }
    return entry;
}

// Refuses dependencies on unknown keys and cycles (a location that needs itself).
Result<void> checkDependencies(const Catalog& catalog, const std::string& source) {
    std::map<std::string, const CatalogEntry*> byKey;
    for (const CatalogEntry& entry : catalog.locations) {
        // The map points into catalog.locations, which must not change while it is in use. Keys
        // are unique by now, so emplace drops no entry.
        byKey.emplace(entry.key, &entry);
    }
    for (const CatalogEntry& entry : catalog.locations) {
        for (const std::string& dep : entry.dependencies) {
            if (!byKey.contains(dep)) {
                return makeError(source + ": \"" + entry.key + "\" depends on the unknown key \"" +
                                 dep + "\"");
            }
        }
    }
    // Depth-first walk; 1 = on the path, 2 = finished.
    std::map<std::string, int> state;
    // Returns false when the walk meets an entry still on its own path. With A needing B and B
    // needing A, A and B are marked 1, and the second visit to A finds that 1. A bundle shared by
    // two assets is marked 2 after the first, so it is neither walked again nor mistaken for a
    // cycle.
    std::function<bool(const CatalogEntry&)> visit = [&](const CatalogEntry& entry) {
        int& mark = state[entry.key];
        if (mark == 1) {
            return false;
        }
        if (mark == 2) {
            return true;
        }
        mark = 1;
        for (const std::string& dep : entry.dependencies) {
            // The lookup cannot throw, because the loop above has already refused unknown keys.
            if (!visit(*byKey.at(dep))) {
                return false;
            }
        }
        state[entry.key] = 2;
        return true;
    };
    for (const CatalogEntry& entry : catalog.locations) {
        if (!visit(entry)) {
            // The key named is where the walk began; it may merely lead to the cycle without being
            // part of it.
            return makeError(source + ": the dependencies of \"" + entry.key + "\" form a cycle");
        }
    }
    return {};
}

} // namespace

Result<Catalog> parseCatalog(std::string_view input, const std::string& source) {
    // Tested before parsing, so an oversized input costs no parsing time or memory.
    if (input.size() > kMaxCatalogBytes) {
        return makeError(source + ": a catalog of " + std::to_string(input.size()) +
                         " bytes is larger than the limit");
    }
    Result<json> parsed = parseJsonDocument(input, source);
    if (!parsed) {
        return makeError(parsed.error());
    }
    const json& root = *parsed;
    if (!root.is_object()) {
        return makeError(source + ": a catalog is a JSON object");
    }
    for (const auto& [member, ignored] : root.items()) {
        (void)ignored;
        if (member != "format" && member != "version" && member != "id" &&
            member != "remoteCatalog" && member != "locations") {
            return makeError(source + ": unknown member \"" + member + "\"");
        }
    }
    auto format = root.find("format");
    // A "format" that is not text compares unequal too, and gets the same message.
    if (format == root.end() || *format != kCatalogFormat) {
        return makeError(source + ": not a catalog (\"format\" must be \"" +
                         std::string(kCatalogFormat) + "\")");
    }
    auto version = root.find("version");
    // The integer test is needed besides the comparison, since JSON numbers compare by value and a
    // version written with a decimal point would otherwise pass.
    if (version == root.end() || !version->is_number_integer() || *version != kCatalogVersion) {
        return makeError(source + ": catalog version " +
                         (version == root.end() ? std::string("missing") : version->dump()) +
                         " is not supported (this build reads version " +
                         std::to_string(kCatalogVersion) + ")");
    }
    Catalog catalog;
    auto id = text(root, "id", true, source);
    if (!id) {
        return makeError(id.error());
    }
    // The path check refuses an empty id, "." and ".." as well as backslashes; refusing slashes
    // too leaves exactly one name.
    if (std::string problem = relativePathProblem(*id);
        !problem.empty() || id->find('/') != std::string::npos) {
        return makeError(source + ": \"id\" must be a plain name");
    }
    catalog.id = std::move(*id);
    auto remote = text(root, "remoteCatalog", false, source);
    if (!remote) {
        return makeError(remote.error());
    }
    // The ".json" ending lets catalogHashAddress derive the hash file's address by swapping the
    // ending.
    if (!remote->empty() &&
        (!remote->starts_with(kContentServerRoot) ||
         !relativePathProblem(remote->substr(kContentServerRoot.size())).empty() ||
         !remote->ends_with(".json"))) {
        return makeError(source + ": \"remoteCatalog\" must be a \".json\" file below " +
                         std::string(kContentServerRoot));
    }
    catalog.remoteCatalog = std::move(*remote);
    auto locations = root.find("locations");
    if (locations == root.end() || !locations->is_array()) {
        return makeError(source + ": \"locations\" must be an array");
    }
    std::set<std::string> keys;
    for (std::size_t i = 0; i < locations->size(); ++i) {
        auto entry = readEntry((*locations)[i], source + ": locations[" + std::to_string(i) + "]");
        if (!entry) {
            return makeError(entry.error());
        }
        // Must come before the entry is moved into the list below, which would leave its key
        // unusable for the message.
        if (!keys.insert(entry->key).second) {
            return makeError(source + ": the key \"" + entry->key + "\" is given twice");
        }
        catalog.locations.push_back(std::move(*entry));
    }
    if (auto checked = checkDependencies(catalog, source); !checked) {
        return makeError(checked.error());
    }
    return catalog;
}

std::string writeCatalog(const Catalog& catalog) {
    // The ordered variant keeps members in the order they are added here; plain json would sort
    // them by name.
    nlohmann::ordered_json root;
    root["format"] = kCatalogFormat;
    root["version"] = kCatalogVersion;
    root["id"] = catalog.id;
    if (!catalog.remoteCatalog.empty()) {
        root["remoteCatalog"] = catalog.remoteCatalog;
    }
    root["locations"] = nlohmann::ordered_json::array();
    for (const CatalogEntry& entry : catalog.locations) {
        nlohmann::ordered_json out;
        out["key"] = entry.key;
        out["provider"] = entry.provider;
        out["internalId"] = entry.internalId;
        // Empty optional members are left out, which parseCatalog reads back as empty.
        if (!entry.hash.empty()) {
            out["hash"] = entry.hash;
            out["size"] = entry.size;
        }
        if (!entry.dependencies.empty()) {
            out["dependencies"] = entry.dependencies;
        }
        root["locations"].push_back(std::move(out));
    }
    // Indents by one space per level. The call throws if a string is not valid UTF-8.
    return root.dump(1);
}

// Swaps the ending, so "ui/catalog.json" gives "ui/catalog.hash"; an address without ".json" just
// gets ".hash" appended.
std::string catalogHashAddress(const std::string& catalogAddress) {
    std::string address = catalogAddress;
    if (address.ends_with(".json")) {
        address.resize(address.size() - 5);
    }
    return address + ".hash";
}

} // namespace lk::addressable
