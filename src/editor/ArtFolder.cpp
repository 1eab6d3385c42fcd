/*
 * Finds picture files on disk for the editor, turns their locations into asset paths and puts the
 * loaded sprites on scene items. ScreenFiles() lists the files, AssetPathOf() converts one of
 * them, and ShowPicture() loads the result through PictureOf() and assigns it. The remaining
 * functions work on the item itself: its rectangle, its picture size and its box collider. The
 * item functions do nothing, or return a zero size, when the component they look for is absent.
 */
#include "editor/ArtFolder.h"

#include "engine/assets/ResourceStore.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/Image.h"
#include "resources/AssetUtility.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

namespace lumenkite::ArtFolder {

namespace stdfs = std::filesystem;

namespace {

// Judges by the extension alone, in any letter case, so .PNG counts. The lambda takes unsigned
// char because std::tolower is undefined for negative values.
bool isPicture(const stdfs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool endsWithMeta(const stdfs::path& file) {
    const std::string text = file.generic_string();
    // The length test comes first, since size() - 4 would wrap around for a shorter path.
    return text.size() >= 4 && text.compare(text.size() - 4, 4, "meta") == 0;
}

// The entries directly inside `folder`, sorted by name, split into files and folders.
lk::Result<void> listSorted(const stdfs::path& folder, std::vector<stdfs::path>& files,
                            std::vector<stdfs::path>* folders) {
    std::error_code ec;
    stdfs::directory_iterator it(folder, ec);
    if (ec) {
        return lk::Error{folder.generic_string() + ": " + ec.message()};
    }
    std::vector<stdfs::path> entries;
    for (; it != stdfs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            return lk::Error{folder.generic_string() + ": " + ec.message()};
        }
        entries.push_back(it->path());
    }
    // A directory iterator gives entries in no specified order; sorting makes the result
    // repeatable.
    std::sort(entries.begin(), entries.end());
    for (const stdfs::path& entry : entries) {
        if (stdfs::is_directory(entry, ec)) {
            if (folders != nullptr) {
                folders->push_back(entry);
            }
        } else if (!endsWithMeta(entry) && isPicture(entry)) {
            files.push_back(entry);
        }
    }
    return {};
}

} // namespace

// Returns the folder's own pictures first, then those of each subfolder in name order. The search
// stops one level down, because the second call passes no list for further folders.
lk::Result<std::vector<stdfs::path>> ScreenFiles(const stdfs::path& folder) {
    std::vector<stdfs::path> files;
    std::vector<stdfs::path> subfolders;
    if (lk::Result<void> listed = listSorted(folder, files, &subfolders); !listed) {
        return lk::Error{listed.error()};
    }
    for (const stdfs::path& sub : subfolders) {
        // A subfolder that cannot be read adds nothing; the folder itself was listed.
        (void)listSorted(sub, files, nullptr);
    }
    return files;
}

// A case-sensitive comparison of leading text. A path equal to `folder` does not count, as it must
// be longer.
bool AnyBelow(const std::vector<std::string>& assetPaths, std::string_view folder) {
    for (const std::string& path : assetPaths) {
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0) {
            return true;
        }
    }
    return false;
}

std::string AssetPathOf(const stdfs::path& file, const stdfs::path& project) {
    std::string path = AssetUtility::GetPathBaseAssets(file.generic_string()).value_or("");
    // The empty string used when no path came back fails this test too, so both cases go on to the
    // project folder.
    if (path.starts_with("Assets/")) {
        return path;
    }
    // The running application's project is another folder than the edited one.
    std::error_code ec;
    stdfs::path relative = stdfs::relative(file, project, ec);
    return AssetUtility::FormatAssetPath(ec ? file.generic_string() : relative.generic_string());
}

// Returns null for an empty path or when there is no current store.
std::shared_ptr<lk::Sprite> PictureOf(const std::string& assetPath) {
    lk::ResourceStore* store = lk::ResourceStore::current();
    if (store == nullptr || assetPath.empty()) {
        return nullptr;
    }
    return lk::assetAs<lk::Sprite>(store->loadPath(assetPath, lk::Sprite::staticClass()));
}

void ShowPicture(lk::SceneObject& item, const std::string& assetPath) {
    auto* image = item.getComponent<lk::Image>();
    if (image == nullptr) {
        return;
    }
    // If nothing could be loaded, the item keeps the sprite it has.
    if (std::shared_ptr<lk::Sprite> picture = PictureOf(assetPath)) {
        image->setSprite(std::move(picture));
    }
}

void SetCentredSize(lk::SceneObject& item, lk::Vec2 size) {
    auto* rect = dynamic_cast<lk::UIRect*>(&item.transform());
    if (rect == nullptr) {
        return;
    }
    // The position is read before the anchors, pivot and size change and is set again last, so
    // that these changes do not leave the item somewhere else.
    const lk::Vec3 at = rect->position();
    rect->setAnchorMin({0.5f, 0.5f});
    rect->setAnchorMax({0.5f, 0.5f});
    rect->setPivot({0.5f, 0.5f});
    rect->setSizeDelta(size);
    rect->setPosition(at);
}

lk::Vec2 PictureSize(const lk::SceneObject& item) {
    const auto* image = item.getComponent<lk::Image>();
    if (image == nullptr || image->rectTransform() == nullptr) {
        return {0, 0};
    }
    lk::Rect r = image->rectTransform()->rect();
    return {r.width, r.height};
}

void EnableCollider(lk::SceneObject& item, bool on) {
    if (auto* collider = item.getComponent<lk::BoxCollider>()) {
        collider->setEnabled(on);
    }
}

void AdjuctSize(lk::SceneObject& item) {
    auto* image = item.getComponent<lk::Image>();
    if (image == nullptr) {
        return;
    }
    // Must come before the rectangle is read below, because the collider takes over the picture's
    // new size.
    image->setNativeSize();
    if (auto* collider = item.getComponent<lk::BoxCollider>()) {
        lk::Rect r = image->rectTransform()->rect();
        collider->size = {r.width, r.height, 0};
        collider->center = {0, 0, 0};
    }
}

} // namespace lumenkite::ArtFolder
