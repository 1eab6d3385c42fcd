#pragma once
// The system's asset-path conventions: the project-relative content folders, the on-device
// bundle folders, the platform folder name, path normalisation and MD5 text digests.
//
// Asset paths are project-relative, use forward slashes, keep their extension and begin with
// "Assets/". The on-device folders and the data path come from the running application
// (lk::app::Application::current()); asking for a folder with no running application is a
// programming error (std::logic_error). Every operation is stateless.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumenkite {

class AssetUtility {
public:
    AssetUtility() = delete;

    static constexpr std::string_view AssetPathBasic = "Assets/AssetBundle/";
    static constexpr std::string_view AssetBundleFolder = "Assets/AssetBundle/";
    static constexpr std::string_view ManifestSavePath = "Assets/AssetBundle/Manifest.asset";
    static constexpr std::string_view AssetBundleConfige =
        "Assets/AssetBundle/AssetBundleConfig.asset";
    static constexpr std::string_view TableConfige = "Assets/AssetBundle/TableConfige/";
    static constexpr std::string_view LevelData = "Assets/AssetBundle/LevelData/";
    static constexpr std::string_view AtlasPath = "Assets/AssetBundle/Atlas/";
    static constexpr std::string_view UIAssetPath = "Assets/Art/UI/";

    static constexpr std::string_view BundleFolderName = "AssetBundle";
    static constexpr std::string_view VersionFileName = "Version.xml";

    // On-device folders, formed on every call. A platform without a folder name (desktop)
    // leaves its place empty: ".../AssetBundle//".
    static std::string AssetBundleOutPutPath(); // packaged content: read-only
    static std::string AssetBundleInputPath();  // per-user data: the folder bundles load from
    static std::string VersionOutputPath();
    static std::string VersionInputPath();
    // The file name of the bundle that holds the manifest.
    static std::string ManifestBundleName();
    static std::optional<std::string> ManiFestBundleName(); // the platform folder name

    // "Android", "IOS" or "WebGL" for the running application's platform; none on the desktop
    // and when no application is running.
    static std::optional<std::string> GetRunTimePlatformName();

    // Backslashes become slashes, doubled and tripled slashes shrink, white space at both ends
    // (Unicode White_Space) goes.
    static std::string FormatAssetPath(std::string_view filePath);

    // The path operations give none for none or the empty text. "The data path" is the running
    // application's Assets folder; occurrences of it become "Assets".
    static std::optional<std::string> GetPathBaseAssets(std::optional<std::string_view> path);
    // Relative to the bundle content folder: every "Assets/AssetBundle/" removed.
    static std::optional<std::string>
    GetPathBaseResources(std::optional<std::string_view> filePath);
    // The text before the last slash; empty when there is none.
    static std::optional<std::string>
    GetPathBaseAssetsParentFolder(std::optional<std::string_view> path);
    // The path without the extension of its file name (from the file name's last dot on).
    static std::optional<std::string>
    GetPathBaseAssetsWithOutExtension(std::optional<std::string_view> path);

    // The file name, in the bundle folder, of the bundle named `str` (docs/bundle-naming.md);
    // the empty text for none or the empty text.
    static std::string BundleNameFormat(std::optional<std::string_view> str);

    // 32 lower-case hex digits of the MD5 of the UTF-8 bytes; the empty text for none or empty.
    static std::string StringFormatToMD5(std::optional<std::string_view> str);
    static std::string BytesFormatToMD5(std::span<const std::byte> bytes);
};

} // namespace lumenkite
