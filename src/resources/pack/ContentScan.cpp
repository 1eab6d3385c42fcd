/*
 * Resolves the include entries of a bundle layout to sorted lists of asset paths. scanContent
 * calls collect for each include; collect checks the entry, walks the disk and passes each file it
 * takes through addFile, which checks the resulting path by the same assetPathProblem rules. The
 * first problem stops the whole scan, and its message names the bundle. The results point into the
 * given layout, so it must outlive them.
 */
#include "resources/pack/ContentScan.h"

#include "resources/AssetUtility.h"

#include <algorithm>
#include <map>

namespace lumenkite::pack {

namespace fs = std::filesystem;

// Tests the path part by part between slashes. A trailing slash is fine: "Assets/UI/" gives
// "Assets" and "UI", then nothing is left. "Assets//a" leaves "/a", whose first part is empty, and
// fails. Only a whole part "." or ".." is refused, so "a..b" passes. The result completes a
// sentence in the callers' messages.
std::string assetPathProblem(std::string_view path) {
    if (!path.starts_with("Assets/")) {
        return "must begin with \"Assets/\"";
    }
    if (path.find('\\') != std::string_view::npos) {
        return "must use forward slashes";
    }
    std::string_view rest = path;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (part.empty() && slash != std::string_view::npos) {
            return "has an empty folder name (\"//\")";
        }
        if (part == "." || part == "..") {
            return "must not contain \".\" or \"..\" parts";
        }
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return {};
}

namespace {

std::string asAssetPath(const fs::path& projectFolder, const fs::path& file) {
    return file.lexically_relative(projectFolder).generic_string();
}

lk::Result<void> addFile(const fs::path& projectFolder, const fs::path& file,
                         const std::string& bundle, std::vector<std::string>& out) {
    std::string assetPath = asAssetPath(projectFolder, file);
    // A name found on disk can break the rules too: on POSIX systems a file name may contain a
    // backslash.
    if (std::string problem = assetPathProblem(assetPath); !problem.empty()) {
        return lk::makeError("bundle \"" + bundle + "\": the file \"" + assetPath +
                             "\" has no usable asset path: it " + problem);
    }
    out.push_back(std::move(assetPath));
    return {};
}

lk::Result<void> collect(const fs::path& projectFolder, const std::string& include,
                         const std::string& bundle, std::vector<std::string>& out) {
    if (std::string problem = assetPathProblem(include); !problem.empty()) {
        return lk::makeError("bundle \"" + bundle + "\": the include \"" + include + "\" " +
                             problem);
    }
    const fs::path target = projectFolder / fs::path(include).relative_path();
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (fs::is_symlink(status)) {
        return lk::makeError("bundle \"" + bundle + "\": \"" + include +
                             "\" is a symbolic link; only regular files and folders are packed");
    }
    // A trailing slash demands a folder, so one after a file name falls through to the error
    // below. A file named directly is taken even if its name begins with "."; the hidden rule
    // applies to the walk only.
    if (fs::is_regular_file(status) && !include.ends_with('/')) {
        return addFile(projectFolder, target, bundle, out);
    }
    if (!fs::is_directory(status)) {
        return lk::makeError("bundle \"" + bundle + "\": \"" + include + "\" names no " +
                             (include.ends_with('/') ? "folder" : "file or folder") + " in " +
                             projectFolder.string());
    }
    // A failed open or step sets ec, which ends the loop and is reported after it.
    fs::recursive_directory_iterator it(target, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        // Hidden entries are skipped before the link check, so a hidden link is no error. A hidden
        // folder must also have its descent cancelled, or its files would still be visited.
        if (path.filename().string().starts_with('.')) {
            if (it->is_directory(ec)) {
                it.disable_recursion_pending();
            }
            continue;
        }
        const fs::file_status entry = it->symlink_status(ec);
        if (fs::is_symlink(entry)) {
            return lk::makeError("bundle \"" + bundle + "\": \"" +
                                 asAssetPath(projectFolder, path) +
                                 "\" is a symbolic link; only regular files and folders are "
                                 "packed");
        }
        if (fs::is_regular_file(entry)) {
            if (auto added = addFile(projectFolder, path, bundle, out); !added) {
                return added;
            }
        }
    }
    if (ec) {
        return lk::makeError("bundle \"" + bundle + "\": cannot list \"" + include +
                             "\": " + ec.message());
    }
    return {};
}

} // namespace

lk::Result<std::vector<BundleContent>> scanContent(const fs::path& projectFolder,
                                                   const std::vector<BundleSpec>& layout) {
    std::vector<BundleContent> contents;
    std::map<std::string, std::string> owner; // asset path -> bundle name
    for (const BundleSpec& spec : layout) {
        BundleContent& content = contents.emplace_back();
        content.spec = &spec;
        for (const std::string& include : spec.include) {
            if (auto collected = collect(projectFolder, include, spec.name, content.assets);
                !collected) {
                return lk::makeError(collected.error());
            }
        }
        // Overlapping includes, such as "Assets/Art/" and "Assets/Art/a.png", collect a file
        // twice. The repeat has to go before the owner check, which would report the bundle as
        // clashing with itself; std::unique needs the sort.
        std::sort(content.assets.begin(), content.assets.end());
        content.assets.erase(std::unique(content.assets.begin(), content.assets.end()),
                             content.assets.end());
        for (const std::string& asset : content.assets) {
            if (asset == AssetUtility::ManifestSavePath) {
                return lk::makeError("bundle \"" + spec.name + "\" includes \"" + asset +
                                     "\", which pack writes itself into its own bundle");
            }
            auto [it, added] = owner.emplace(asset, spec.name);
            if (!added) {
                return lk::makeError("\"" + asset + "\" is listed by two bundles, \"" + it->second +
                                     "\" and \"" + spec.name + "\"");
            }
        }
    }
    return contents;
}

} // namespace lumenkite::pack
