/*
 * Holds a file's bytes and hands them out as text without copying.
 */
#include "engine/assets/TextAsset.h"

#include <filesystem>

namespace lk {

TextAsset::TextAsset(std::string assetPath, std::string bytes)
    : Asset(std::move(assetPath)), bytes_(std::move(bytes)) {
    setName(std::filesystem::path(this->assetPath()).stem().string());
}

// The view points into bytes_, so replaceBytes and releaseContent invalidate it.
std::string_view TextAsset::text() const {
    std::string_view all = bytes_;
    if (all.starts_with("\xEF\xBB\xBF")) {
        all.remove_prefix(3);
    }
    return all;
}

void TextAsset::releaseContent() {
    bytes_.clear();
    // clear() alone would keep the capacity allocated.
    bytes_.shrink_to_fit();
}

} // namespace lk
