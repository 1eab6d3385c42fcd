// Bundle manifests: any bytes read as the stored manifest asset must be rejected with a message
// or read without a crash; a manifest that was read answers every query, validates, and writes
// out and reads back to the same text.

#include "engine/assets/RecordAsset.h"
#include "engine/log/Log.h"
#include "resources/Manifest.h"
#include "resources/ResourceClasses.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void broken(const char* what, const std::string& text) {
    std::fprintf(stderr, "manifest broken: %s\n%s\n", what, text.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        lk::log::setTerminalOutput(false); // every rejected input logs
        lumenkite::registerResourceClasses();
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string path = "Assets/AssetBundle/Manifest.asset";
    auto read = lk::readRecordAsset(text, path);
    if (!read) {
        return 0;
    }
    auto manifest = std::dynamic_pointer_cast<lumenkite::Manifest>(*read);
    if (!manifest) {
        return 0; // another stored asset class
    }
    (void)manifest->Validate();
    for (const std::string& name : manifest->GetAllAssetBundles()) {
        if (!manifest->GetAllDependencies(name) || !manifest->GetAllAssets(name)) {
            broken("a listed bundle is not found by name", std::string(text));
        }
    }
    for (const lumenkite::Manifest::Bundle& bundle : manifest->mBundles) {
        for (const lumenkite::Manifest::Asset& asset : bundle.assets) {
            if (!asset.path.empty() && manifest->GetBundleByAssetName(asset.path) == nullptr) {
                broken("a listed asset is not indexed", std::string(text));
            }
        }
    }
    const std::string written = lk::writeRecordAsset(*manifest);
    auto again = lk::readRecordAsset(written, path);
    if (!again) {
        broken("the written manifest does not read back", written);
    }
    if (lk::writeRecordAsset(**again) != written) {
        broken("the manifest does not write out the same twice", written);
    }
    return 0;
}
