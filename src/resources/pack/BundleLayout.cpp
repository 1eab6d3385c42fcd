/*
 * Turns the "bundles" array of a project's settings into bundle specs, checking entries strictly
 * and in array order. Reading the file is kept apart from parsing its text, so text from another
 * source can be parsed with a file name that serves for messages. The first fault ends the work
 * with an error, and no partial layout is returned.
 */
#include "resources/pack/BundleLayout.h"

#include "engine/filesystem/FileIO.h"
#include "engine/text/JsonDocument.h"

#include <nlohmann/json.hpp>
#include <set>

namespace lumenkite::pack {

namespace {

// Names are matched exactly, so "lz4" is refused. A value that is not text, such as 5, falls
// through to the same error, where dump() shows it as it is written in JSON.
lk::Result<PressType> parseCompression(const nlohmann::json& value) {
    if (value.is_string()) {
        const std::string& name = value.get_ref<const std::string&>();
        if (name == "LZMA") {
            return PressType::LZMA;
        }
        if (name == "LZ4") {
            return PressType::LZ4;
        }
        if (name == "None") {
            return PressType::None;
        }
    }
    return lk::makeError("\"compression\" must be \"LZMA\", \"LZ4\" or \"None\", not " +
                         value.dump());
}

} // namespace

lk::Result<std::vector<BundleSpec>> parseBundleLayout(std::string_view settingsText,
                                                      const std::string& fileName) {
    lk::Result<nlohmann::json> parsed = lk::parseJsonDocument(settingsText, fileName);
    if (!parsed) {
        return lk::makeError(parsed.error());
    }
    const nlohmann::json& json = *parsed;
    if (!json.is_object()) {
        return lk::makeError(fileName + ": not a JSON object");
    }
    std::vector<BundleSpec> layout;
    auto bundles = json.find("bundles");
    // A missing member is not an error here and gives an empty layout, as an empty array does;
    // planBuild turns that down with a hint on what to add.
    if (bundles == json.end()) {
        return layout;
    }
    if (!bundles->is_array()) {
        return lk::makeError(fileName + ": \"bundles\" must be an array of bundles");
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < bundles->size(); ++i) {
        const nlohmann::json& entry = (*bundles)[i];
        // Indexes count from 0, so the second entry of project.json is reported as "project.json:
        // bundles[1]".
        const std::string where = fileName + ": bundles[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            return lk::makeError(where + " must be an object with \"name\" and \"include\"");
        }
        BundleSpec spec;
        auto name = entry.find("name");
        // The type test has to come before get_ref, which throws when the value is not a string.
        if (name == entry.end() || !name->is_string() ||
            name->get_ref<const std::string&>().empty()) {
            return lk::makeError(where + " needs a \"name\" (non-empty text)");
        }
        spec.name = name->get<std::string>();
        // insert() tells whether the name was new, so the later of two equal names is the one
        // reported.
        if (!names.insert(spec.name).second) {
            return lk::makeError(where + ": the bundle name \"" + spec.name + "\" is used twice");
        }
        auto include = entry.find("include");
        if (include == entry.end() || !include->is_array() || include->empty()) {
            return lk::makeError(where + " (\"" + spec.name +
                                 "\") needs \"include\": an array of asset paths");
        }
        for (const nlohmann::json& path : *include) {
            if (!path.is_string()) {
                return lk::makeError(where + " (\"" + spec.name +
                                     "\"): \"include\" holds a non-text entry " + path.dump());
            }
            spec.include.push_back(path.get<std::string>());
        }
        // An absent "compression" or "remote" leaves the default that BundleSpec sets.
        if (auto compression = entry.find("compression"); compression != entry.end()) {
            auto type = parseCompression(*compression);
            if (!type) {
                return lk::makeError(where + " (\"" + spec.name + "\"): " + type.error());
            }
            spec.compression = *type;
        }
        if (auto remote = entry.find("remote"); remote != entry.end()) {
            if (!remote->is_boolean()) {
                return lk::makeError(where + " (\"" + spec.name +
                                     "\"): \"remote\" must be true or false");
            }
            spec.remote = remote->get<bool>();
        }
        // A misspelt optional member, say "compresion", would otherwise pass unnoticed and leave
        // the default in force. Running last, this check lets faults in the known members be
        // reported first.
        for (const auto& [key, value] : entry.items()) {
            (void)value;
            if (key != "name" && key != "include" && key != "compression" && key != "remote") {
                return lk::makeError(where + " (\"" + spec.name + "\"): unknown member \"" + key +
                                     "\" (known: name, include, compression, remote)");
            }
        }
        layout.push_back(std::move(spec));
    }
    return layout;
}

// The full path is passed on as the file name, so parse errors show which project's settings are
// at fault.
lk::Result<std::vector<BundleSpec>> readBundleLayout(const std::filesystem::path& projectFolder) {
    const std::filesystem::path file = projectFolder / "ProjectSettings" / "project.json";
    auto text = lk::fs::readFile(file);
    if (!text) {
        return lk::makeError(text.error());
    }
    return parseBundleLayout(*text, file.string());
}

} // namespace lumenkite::pack
