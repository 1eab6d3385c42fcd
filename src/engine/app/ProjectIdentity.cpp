/*
 * Checks, makes and looks up project ids. A look-up takes the id from the settings file only when
 * the checker finds no problem with it, and otherwise derives one from the folder's path. Both
 * generated forms clean the name the same way and stay within the checker's limit: at most 40
 * characters, a dash and 16 random or 12 hashed digits, so 57 at the longest.
 */
#include "engine/app/ProjectIdentity.h"

#include "engine/filesystem/FileIO.h"
#include "engine/text/Md5.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

namespace lk::app {

namespace stdfs = std::filesystem;

std::string projectIdProblem(std::string_view id) {
    if (id.empty() || id.size() > 64) {
        return "a project id has 1 to 64 characters";
    }
    if (id.front() == '.') {
        return "a project id must not begin with '.'";
    }
    for (char c : id) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!plain) {
            return "a project id holds only letters A-Z a-z, digits and . _ -";
        }
    }
    return {};
}

namespace {

// At most 40 of A-Z a-z 0-9 _ -, others made '_'; "project" for nothing.
std::string plainName(std::string_view name) {
    std::string plain(name.substr(0, 40));
    for (char& c : plain) {
        // A dot is replaced too, unlike in projectIdProblem, so a generated id cannot begin with
        // one: ".demo" becomes "_demo".
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) {
            c = '_';
        }
    }
    return plain.empty() ? "project" : plain;
}

} // namespace

std::string newProjectId(std::string_view projectName) {
    std::random_device random;
    // Two zero-padded groups of eight digits and the terminating NUL.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%08x%08x", random(), random());
    return plainName(projectName) + "-" + digits;
}

std::string derivedProjectId(const stdfs::path& projectFolder) {
    std::error_code ec;
    stdfs::path absolute = stdfs::weakly_canonical(stdfs::absolute(projectFolder, ec), ec);
    if (ec) {
        absolute = projectFolder.lexically_normal();
    }
    // A path ending in a slash has an empty file name, so the parent supplies it: "/work/game/"
    // gives "game".
    const std::string name = plainName(
        (absolute.has_filename() ? absolute : absolute.parent_path()).filename().string());
    return name + "-" + text::md5Hex(absolute.string()).substr(0, 12);
}

std::string projectIdOf(const stdfs::path& projectFolder) {
    Result<std::string> text = fs::readFile(projectFolder / "ProjectSettings" / "project.json");
    if (text) {
        // With exceptions off, malformed text gives a discarded value, which is not an object and
        // so leads to the derived id.
        const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_object()) {
            auto id = json.find("projectId");
            if (id != json.end() && id->is_string() &&
                projectIdProblem(id->get_ref<const std::string&>()).empty()) {
                return id->get<std::string>();
            }
        }
    }
    return derivedProjectId(projectFolder);
}

} // namespace lk::app
