// The libraries opened on first use: a missing library, or one that lacks a function, is an
// error that names it, never a crash at the first call.

#include "engine/assets/SdlImageLibrary.h"
#include "engine/present/sdl/SdlTtfLibrary.h"
#include "engine/web/CurlLibrary.h"

#include <functional>
#include <gtest/gtest.h>

namespace lk::test {
namespace {

struct Loader {
    const char* what;
    std::function<Result<void>(const std::string&)> load;
    const char* firstFunction;
};

template <class Api>
std::function<Result<void>(const std::string&)> loaderOf(Result<Api> (*load)(const std::string&)) {
    return [load](const std::string& soname) -> Result<void> {
        Result<Api> api = load(soname);
        if (!api) {
            return makeError(api.error());
        }
        return {};
    };
}

const Loader kLoaders[] = {
    {"libcurl", loaderOf(&web::loadCurlApi), "curl_global_init"},
    {"SDL2_image", loaderOf(&loadSdlImageApi), "IMG_Init"},
    {"SDL2_ttf", loaderOf(&loadSdlTtfApi), "TTF_Init"},
};

TEST(LazyLibrary, AMissingLibraryIsNamedInTheError) {
    for (const Loader& l : kLoaders) {
        Result<void> loaded = l.load("liblumenkite-absent.so.7");
        ASSERT_FALSE(loaded) << l.what;
        EXPECT_NE(loaded.error().find("liblumenkite-absent.so.7"), std::string::npos)
            << loaded.error();
        EXPECT_NE(loaded.error().find(l.what), std::string::npos) << loaded.error();
    }
}

TEST(LazyLibrary, ALibraryWithoutTheFunctionsIsRefused) {
    // zlib is installed wherever the host runs (libzip depends on it) and has none of these
    // functions.
    for (const Loader& l : kLoaders) {
        Result<void> loaded = l.load("libz.so.1");
        ASSERT_FALSE(loaded) << l.what;
        EXPECT_NE(loaded.error().find("libz.so.1 has no function " + std::string(l.firstFunction)),
                  std::string::npos)
            << loaded.error();
    }
}

TEST(LazyLibrary, TheInstalledLibrariesLoadWithEveryFunction) {
    Result<web::CurlApi> curl = web::loadCurlApi(web::kCurlSoname);
    ASSERT_TRUE(curl) << curl.error();
    EXPECT_NE(curl->slist_free_all, nullptr);
    EXPECT_NE(curl->easy_strerror(CURLE_OK), nullptr);
    Result<SdlImageApi> image = loadSdlImageApi(kSdlImageSoname);
    ASSERT_TRUE(image) << image.error();
    EXPECT_NE(image->SavePNG_RW, nullptr);
    Result<SdlTtfApi> ttf = loadSdlTtfApi(kSdlTtfSoname);
    ASSERT_TRUE(ttf) << ttf.error();
    EXPECT_NE(ttf->FontLineSkip, nullptr);
}

} // namespace
} // namespace lk::test
