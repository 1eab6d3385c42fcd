/*
 * Turns an opened zip archive into a checked BundleContent, or refuses it with a reason. It first
 * vets the entry names and collects the files, then parses the bundle entry, and last matches the
 * listed assets against those files. It uses no shared state, so it can run on a worker.
 */
#include "engine/bundle/BundleContent.h"

#include "engine/assets/AssetPath.h"
#include "engine/log/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace lk {

Result<std::shared_ptr<BundleContent>> readBundleContent(std::unique_ptr<ZipArchive> archive) {
    std::set<std::string, std::less<>> files;
    std::set<std::string, std::less<>> seen;
    for (const std::string& name : archive->entryNames()) {
        bool directory = name.ends_with('/');
        // The path check sees "Assets/" as "Assets", while the duplicate check below uses the name
        // as stored.
        std::string_view path =
            directory ? std::string_view(name).substr(0, name.size() - 1) : std::string_view(name);
        if (std::string reason = unsafePathReason(path); !reason.empty()) {
            return makeError(fmt::format("the entry '{}' is refused: {}", name, reason));
        }
        if (!seen.insert(name).second) {
            return makeError(fmt::format("the entry '{}' is stored twice", name));
        }
        // Directories stay out of `files`, so listing one as an asset is refused.
        if (!directory) {
            files.insert(name);
        }
    }
    if (!files.contains(kBundleEntryName)) {
        return makeError(fmt::format("it has no \"{}\" entry", kBundleEntryName));
    }
    Result<std::string> listText = archive->read(kBundleEntryName, kMaxBundleListBytes);
    if (!listText) {
        return makeError(fmt::format("\"{}\": {}", kBundleEntryName, listText.error()));
    }
    auto bad = [](std::string_view what) {
        return makeError(fmt::format("\"{}\": {}", kBundleEntryName, what));
    };
    // With exceptions turned off, broken JSON comes back as a discarded value.
    nlohmann::json root = nlohmann::json::parse(*listText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return bad("not a JSON object");
    }
    // A missing key yields null, which differs from the expected value, so absent and wrong are
    // refused alike without a throw.
    if (root.value("format", nlohmann::json()) != kBundleFormat) {
        return bad(fmt::format("\"format\" must be \"{}\"", kBundleFormat));
    }
    if (root.value("version", nlohmann::json()) != kBundleFormatVersion) {
        return bad(fmt::format("unsupported version (this reader reads version {})",
                               kBundleFormatVersion));
    }
    auto name = root.find("name");
    if (name == root.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        return bad("\"name\" must be a non-empty string");
    }
    auto assets = root.find("assets");
    if (assets == root.end() || !assets->is_array()) {
        return bad("\"assets\" must be an array of asset paths");
    }
    auto content = std::make_shared<BundleContent>();
    content->name = name->get<std::string>();
    for (const nlohmann::json& a : *assets) {
        if (!a.is_string()) {
            return bad("\"assets\" must be an array of asset paths");
        }
        const std::string& path = a.get_ref<const std::string&>();
        // The bundle entry is in `files` too, hence the separate test that keeps it from being
        // listed as an asset.
        if (path == kBundleEntryName || !files.contains(path)) {
            return bad(fmt::format("the listed asset '{}' is not stored in the archive", path));
        }
        // A repeat is dropped with a warning and the first position counts: a, b, a gives a, b.
        if (!content->assetSet.insert(path).second) {
            log::warning("Asset bundle '{}': '{}' is listed twice", content->name, path);
            continue;
        }
        content->assets.push_back(path);
    }
    // Moved last; on the earlier returns the archive is closed with the parameter.
    content->archive = std::move(archive);
    return content;
}

} // namespace lk
