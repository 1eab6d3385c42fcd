// What a run maps at start: the libraries of web requests, pictures and drawn text are opened
// when first used, so a headless run that needs none of them never loads them (nor the thirty
// and more libraries they depend on).

#include "common/TempFolder.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

namespace lk::test {
namespace {

TEST(StartLibraries, AHeadlessRunOfTheDemoLoadsNoWebPictureOrTextLibrary) {
    TempFolder data;
    // The dynamic loader names every library it loads on standard error.
    CommandResult run =
        runLumenkite({"run", LK_SOURCE_DIR "/content/demo", "--frames", "1", "--fixed-dt", "0.02"},
                     {{"XDG_DATA_HOME", data.str()}, {"LD_DEBUG", "files"}});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_NE(run.err.find("file=libSDL2-2.0.so.0"), std::string::npos)
        << "the loader's report is missing:\n"
        << run.err;
    for (const char* soname : {"libcurl.so.4", "libSDL2_image-2.0.so.0", "libSDL2_ttf-2.0.so.0"}) {
        EXPECT_EQ(run.err.find(soname), std::string::npos) << soname << " was loaded";
    }
}

} // namespace
} // namespace lk::test
