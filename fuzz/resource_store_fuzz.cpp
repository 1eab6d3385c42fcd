// The resource store's loaders on files that refer to each other: the input is split at lines
// "--" into up to four files of a small project — an atlas, a template, a record asset and a
// scene — which may name each other (and themselves) by asset path beside one real picture. Every
// file is loaded through the store by name and by path, and the scene read with the store
// resolving its references; each must load or be refused, never crash or recurse without end.

#include "engine/assets/ResourceStore.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/Scene.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/serialize/SceneFileReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// A 1x1 PNG the atlases and templates of the seeds point at.
constexpr unsigned char kPixel[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
    0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

const char* const kFiles[] = {"Assets/Resources/a.spriteatlas", "Assets/Resources/b.template",
                              "Assets/Resources/c.asset", "Assets/Resources/d.json"};

struct Project {
    std::filesystem::path folder;
    lk::Player player{std::make_unique<lk::SimulatedClock>(0.1)};

    Project() {
        lk::log::setTerminalOutput(false);
        lk::registerEngineClasses();
        std::string pattern = (std::filesystem::exists("/dev/shm")
                                   ? std::string("/dev/shm")
                                   : std::filesystem::temp_directory_path().string()) +
                              "/lk-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder = pattern;
        std::string_view pixel(reinterpret_cast<const char*>(kPixel), sizeof kPixel);
        if (!lk::fs::writeFileAtomic(folder / "Assets/Resources/pixel.png", pixel)) {
            std::abort();
        }
    }
    ~Project() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < std::size(kFiles)) {
        std::size_t at = text.find("\n--\n");
        if (at == std::string_view::npos) {
            break;
        }
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + 4);
    }
    parts.push_back(text);
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Project project;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts = split(text);
    for (std::size_t i = 0; i < std::size(kFiles); ++i) {
        std::string_view bytes = i < parts.size() ? parts[i] : std::string_view();
        // A plain write: the atomic one's syncs would cost more than the rest of the input.
        std::ofstream out(project.folder / kFiles[i], std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::abort();
        }
    }
    lk::ResourceStore store(project.folder); // a new store: nothing cached from the last input
    for (const char* name : {"a", "b", "c", "d", "pixel"}) {
        store.load(name);
    }
    for (const char* path : kFiles) {
        store.loadPath(path);
    }
    lk::Scene scene("fuzz");
    lk::readSceneText(parts.back(), "fuzz.scene", scene, &store);
    store.unloadUnusedAssets();
    return 0;
}
