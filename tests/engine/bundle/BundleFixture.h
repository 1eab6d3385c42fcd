#pragma once
// Bundles made in the test: zip archives written with the engine's ZipWriter into a temporary
// folder, and a player on the simulated clock for the asynchronous calls.

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/ZipWriter.h"
#include "engine/filesystem/FileIO.h"
#include "support/PlayerFixture.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace lk::test {

inline std::string bundleList(const std::string& name, const std::vector<std::string>& assets) {
    std::string out =
        R"({"format":"lumenkite-bundle","version":1,"name":")" + name + R"(","assets":[)";
    for (std::size_t i = 0; i < assets.size(); ++i) {
        out += (i > 0 ? ",\"" : "\"") + assets[i] + "\"";
    }
    return out + "]}";
}

// The archive of a bundle named `name` holding `files`, each listed.
inline std::string bundleBytes(const std::string& name, std::vector<ZipEntry> files) {
    std::vector<std::string> paths;
    for (const ZipEntry& f : files) {
        paths.push_back(f.name);
    }
    files.push_back({"lumenkite-bundle.json", bundleList(name, paths), ZipCompression::Deflate});
    Result<std::string> bytes = writeZipArchive(files);
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes ? *bytes : std::string();
}

class BundleTest : public PlayerTest {
protected:
    BundleTest() {
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("lk-bundle-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder);
    }
    ~BundleTest() override {
        AssetBundle::unloadAllAssetBundles(false);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::filesystem::path write(const std::string& fileName, const std::string& bytes) {
        std::filesystem::path file = folder / fileName;
        Result<void> written = fs::writeFileAtomic(file, bytes);
        EXPECT_TRUE(written) << written.error();
        return file;
    }

    std::filesystem::path folder;
};

} // namespace lk::test
