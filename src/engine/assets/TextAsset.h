#pragma once
// A text or data file (.lua .json .txt .xml .bytes .csv) as it is stored.

#include "engine/assets/Asset.h"
#include "engine/reflect/TypeOf.h"

#include <string>
#include <string_view>

namespace lk {

class TextAsset : public Asset {
    LK_CLASS(TextAsset, Asset)
public:
    TextAsset() = default;
    TextAsset(std::string assetPath, std::string bytes);

    // The file's bytes, unchanged.
    const std::string& bytes() const { return bytes_; }
    // The file as text: the bytes without a leading UTF-8 byte order mark (which the script
    // compiler and the JSON readers would take for content).
    std::string_view text() const;
    // The file changed on disk (hot reload): everyone holding this asset reads the new bytes.
    void replaceBytes(std::string bytes) { bytes_ = std::move(bytes); }

protected:
    void releaseContent() override;

private:
    std::string bytes_;
};

} // namespace lk
