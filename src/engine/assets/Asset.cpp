/*
 * Unloading marks the asset as destroying before it releases the content, so a repeated or nested
 * call returns without releasing it again.
 */
#include "engine/assets/Asset.h"

#include "engine/reflect/TypeOf.h"

namespace lk {

Asset::Asset(std::string assetPath) : assetPath_(std::move(assetPath)) {}

void Asset::unload() {
    if (isDestroying()) {
        return;
    }
    markDestroying();
    releaseContent();
}

const RecordDesc& Asset::staticClass() {
    return classOf<Asset>();
}

const RecordDesc& Asset::classDesc() const {
    return staticClass();
}

} // namespace lk
