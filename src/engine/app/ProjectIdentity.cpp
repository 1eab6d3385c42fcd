#include "engine/app/ProjectIdentity.h"

#include "engine/filesystem/FileIO.h"
#include "engine/text/Md5.h"

#include <nlohmann/json.hpp>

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

std::string derivedProjectId(const stdfs::path& projectFolder) {
    std::error_code ec;
    stdfs::path absolute = stdfs::weakly_canonical(stdfs::absolute(projectFolder, ec), ec);
    if (ec) {
        absolute = projectFolder.lexically_normal();
    }
    std::string name = (absolute.has_filename() ? absolute : absolute.parent_path())
                           .filename()
                           .string()
                           .substr(0, 40);
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) {
            c = '_';
        }
    }
    if (name.empty()) {
        name = "project";
    }
    return name + "-" + text::md5Hex(absolute.string()).substr(0, 12);
}

std::string projectIdOf(const stdfs::path& projectFolder) {
    Result<std::string> text = fs::readFile(projectFolder / "ProjectSettings" / "project.json");
    if (text) {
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
