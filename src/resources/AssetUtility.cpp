/*
 * Forms the on-device bundle folders and brings asset paths into their project-relative form. The
 * folder and version paths go through bundleFolder, which joins a root taken from the running
 * application, the bundle folder name and the platform name. The GetPathBase methods share
 * withDataPathReplaced, which normalises the text and swaps the application's Assets folder for
 * "Assets"; each method then cuts away the part it does not want. Results depend on whichever
 * application is current at the time of the call.
 */
#include "resources/AssetUtility.h"

#include "engine/app/Application.h"
#include "engine/text/Md5.h"

#include <array>
#include <filesystem>
#include <stdexcept>

namespace lumenkite {

namespace {

// Replaces every non-overlapping occurrence of `from`, scanning left to right.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty `from` is found at every position and `start` would never move on, so the loop
    // below would not end. dataPath relies on this when it has no application.
    if (from.empty()) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t hit = text.find(from); hit != std::string::npos;
         hit = text.find(from, start)) {
        out.append(text, start, hit - start);
        out.append(to);
        // Going on after the match means replaced text is not scanned again: with "//" to "/",
        // "a////b" gives "a//b".
        start = hit + from.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

// The UTF-8 forms of the Unicode White_Space characters beyond ASCII.
constexpr std::array<std::string_view, 19> kWideSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

bool isAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Gives the byte length of one white-space character at the front, or 0 when there is none, which
// is what ends the loop in trim.
std::size_t leadingSpace(std::string_view s) {
    if (!s.empty() && isAsciiSpace(s.front())) {
        return 1;
    }
    for (std::string_view w : kWideSpaces) {
        if (s.starts_with(w)) {
            return w.size();
        }
    }
    return 0;
}

std::size_t trailingSpace(std::string_view s) {
    if (!s.empty() && isAsciiSpace(s.back())) {
        return 1;
    }
    for (std::string_view w : kWideSpaces) {
        // The whole byte sequence must match. It starts with a lead byte, so in valid UTF-8 the
        // match cannot begin in the middle of another character.
        if (s.ends_with(w)) {
            return w.size();
        }
    }
    return 0;
}

std::string trim(std::string_view s) {
    while (std::size_t n = leadingSpace(s)) {
        s.remove_prefix(n);
    }
    while (std::size_t n = trailingSpace(s)) {
        s.remove_suffix(n);
    }
    return std::string(s);
}

const lk::app::Application& runningApplication() {
    const lk::app::Application* app = lk::app::Application::current();
    if (app == nullptr) {
        throw std::logic_error("AssetUtility: the on-device folders need a running application");
    }
    return *app;
}

// The running application's Assets folder with forward slashes; empty without an application,
// and then nothing is replaced.
std::string dataPath() {
    const lk::app::Application* app = lk::app::Application::current();
    return app == nullptr ? std::string() : app->dataFolder().generic_string();
}

// The path is formatted first because the data path has forward slashes and would not match text
// with backslashes. With the data path "/p/Assets", "\p\Assets\UI\a.png" becomes
// "/p/Assets/UI/a.png" and then "Assets/UI/a.png".
std::string withDataPathReplaced(std::string_view path) {
    return replaceAll(AssetUtility::FormatAssetPath(path), dataPath(), "Assets");
}

// The closing slash lets callers append a file name directly: the root "/data" on Android gives
// "/data/AssetBundle/Android/".
std::string bundleFolder(const std::filesystem::path& root) {
    return root.generic_string() + "/" + std::string(AssetUtility::BundleFolderName) + "/" +
           AssetUtility::GetRunTimePlatformName().value_or("") + "/";
}

bool absent(const std::optional<std::string_view>& s) {
    return !s || s->empty();
}

} // namespace

std::string AssetUtility::AssetBundleOutPutPath() {
    return bundleFolder(runningApplication().packagedContentFolder());
}

std::string AssetUtility::AssetBundleInputPath() {
    return bundleFolder(runningApplication().userDataFolder());
}

std::string AssetUtility::VersionOutputPath() {
    return AssetBundleOutPutPath() + std::string(VersionFileName);
}

std::string AssetUtility::VersionInputPath() {
    return AssetBundleInputPath() + std::string(VersionFileName);
}

// The constant path is escaped like any other bundle name, which gives
// "_41ssets_2f_41sset_42undle_2f_4danifest_2easset.bundle".
std::string AssetUtility::ManifestBundleName() {
    return BundleNameFormat(GetPathBaseAssets(ManifestSavePath));
}

std::optional<std::string> AssetUtility::ManiFestBundleName() {
    return GetRunTimePlatformName();
}

std::optional<std::string> AssetUtility::GetRunTimePlatformName() {
    const lk::app::Application* app = lk::app::Application::current();
    if (app == nullptr) {
        return std::nullopt;
    }
    switch (app->platform()) {
    case lk::app::Platform::Android:
        return "Android";
    case lk::app::Platform::IOS:
        return "IOS";
    case lk::app::Platform::WebGL:
        return "WebGL";
    case lk::app::Platform::Desktop:
        break;
    }
    return std::nullopt;
}

std::string AssetUtility::FormatAssetPath(std::string_view filePath) {
    // Backslashes go first so that the slash steps see mixed separators too: "a\/b" becomes "a//b"
    // and then "a/b".
    std::string path = replaceAll(std::string(filePath), "\\", "/");
    path = replaceAll(std::move(path), "//", "/");
    path = trim(path);
    path = replaceAll(std::move(path), "///", "/");
    path = trim(path);
    return trim(replaceAll(std::move(path), "\\\\", "/"));
}

std::optional<std::string> AssetUtility::GetPathBaseAssets(std::optional<std::string_view> path) {
    if (absent(path)) {
        return std::nullopt;
    }
    return FormatAssetPath(withDataPathReplaced(*path));
}

std::optional<std::string>
AssetUtility::GetPathBaseResources(std::optional<std::string_view> filePath) {
    if (absent(filePath)) {
        return std::nullopt;
    }
    // "Assets/AssetBundle/UI/a.png" becomes "UI/a.png". This works for absolute paths as well,
    // since the data path has already been turned into "Assets".
    return replaceAll(withDataPathReplaced(*filePath), AssetBundleFolder, "");
}

std::optional<std::string>
AssetUtility::GetPathBaseAssetsParentFolder(std::optional<std::string_view> path) {
    if (absent(path)) {
        return std::nullopt;
    }
    std::string p = withDataPathReplaced(*path);
    std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

std::optional<std::string>
AssetUtility::GetPathBaseAssetsWithOutExtension(std::optional<std::string_view> path) {
    if (absent(path)) {
        return std::nullopt;
    }
    std::string p = withDataPathReplaced(*path);
    std::size_t nameStart = p.rfind('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    // The last dot may belong to a folder: in "Assets/v1.2/readme" it is at 9 while the name
    // starts at 12, so nothing is erased.
    std::size_t dot = p.rfind('.');
    // Only the file name's own extension goes: the same text elsewhere in the path (a folder
    // "a.png/", a doubled "x.png.png") is part of the name and stays.
    if (dot != std::string::npos && dot >= nameStart) {
        p.erase(dot);
    }
    return FormatAssetPath(p);
}

std::string AssetUtility::StringFormatToMD5(std::optional<std::string_view> str) {
    // The MD5 of an empty text is itself a 32-digit digest, so the empty result has to be chosen
    // here. BytesFormatToMD5 makes no such exception and hands an empty span on.
    if (absent(str)) {
        return std::string();
    }
    return lk::text::md5Hex(*str);
}

std::string AssetUtility::BytesFormatToMD5(std::span<const std::byte> bytes) {
    return lk::text::md5Hex(bytes);
}

} // namespace lumenkite
