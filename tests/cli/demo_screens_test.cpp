// The demo's layout on three screens, looked at the way a player would: `lumenkite run
// --screenshot` once the first tower has ended the tutorial, then the HUD bar, its labels, the map
// and its roads are found by their colours in the picture.

#include "common/TempFolder.h"
#include "engine/assets/Picture.h"
#include "engine/filesystem/FileIO.h"
#include "engine/math/Vector.h"
#include "support/RunCommand.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace lumenkite {
namespace {

namespace fs = std::filesystem;
using lk::test::runLumenkite;
using lk::test::TempFolder;

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1; // inclusive, y from the top
    bool empty() const { return x1 < 0; }
    void add(int x, int y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    int width() const { return empty() ? 0 : x1 - x0 + 1; }
    int height() const { return empty() ? 0 : y1 - y0 + 1; }
};

struct Shot {
    lk::Picture picture;
    const std::uint8_t* at(int x, int y) const {
        return &picture.rgba[std::size_t(y * picture.width + x) * 4];
    }
    // The box of the pixels in rows [top, bottom) and columns [left, right) that `match`.
    template <class Match>
    Box find(int left, int top, int right, int bottom, Match match) const {
        Box box;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const std::uint8_t* p = at(x, y);
                if (match(p[0], p[1], p[2])) {
                    box.add(x, y);
                }
            }
        }
        return box;
    }
};

bool text(int r, int g, int b) {
    return r > 200 && g > 200 && b > 200;
}
bool grass(int r, int g, int b) {
    return g > 120 && g > r + 30 && g > b + 40;
}
bool road(int r, int g, int b) {
    return r > 160 && g > 120 && g < 175 && b > 70 && b < 130 && r - g > 25 && g - b > 25;
}

TEST(DemoScreens, HudAndMapFitDesktopPhoneAndWideScreens) {
    TempFolder folder;
    struct Case {
        const char* what;
        std::vector<std::string> screen;
        lk::Vec2 firstBed; // where the first tower bed is on that screen
        int width, height;
        bool mapFillsWidth; // else its height
    };
    const Case cases[] = {
        {"desktop", {}, {398, 247}, 1280, 720, false},
        {"phone", {"--platform", "android"}, {407, 1312}, 1080, 1920, true},
        {"wide screen", {"--size", "2560x1080"}, {923, 366}, 2560, 1080, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path png = folder.path() / (std::string(c.what) + ".png");
        // The game starts when the start scene has loaded (about frame 156, later on a busy
        // machine): the bed is clicked until then, and again (it then already has a tower).
        const fs::path replay = folder.path() / (std::string(c.what) + ".replay");
        std::string clicks;
        for (int frame = 160; frame <= 300; frame += 20) {
            clicks += std::to_string(frame) + " click " + std::to_string(c.firstBed.x) + " " +
                      std::to_string(c.firstBed.y) + "\n";
        }
        ASSERT_TRUE(lk::fs::writeFileAtomic(replay, clicks));
        std::vector<std::string> args = {"run",          LK_SOURCE_DIR "/content/demo",
                                         "--frames",     "320",
                                         "--input",      replay.string(),
                                         "--language",   "English",
                                         "--screenshot", png.string()};
        args.insert(args.end(), c.screen.begin(), c.screen.end());
        auto run = runLumenkite(args, {{"XDG_DATA_HOME", (folder.path() / "data").string()}});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        auto bytes = lk::fs::readFile(png);
        ASSERT_TRUE(bytes) << bytes.error();
        auto picture = lk::decodePicture(*bytes);
        ASSERT_TRUE(picture) << picture.error();
        Shot shot{std::move(*picture)};
        const int w = shot.picture.width, h = shot.picture.height;
        ASSERT_EQ(w, c.width);
        ASSERT_EQ(h, c.height);

        // The bar: dark across the top; the grass begins below it.
        Box bar = shot.find(0, 0, w, h / 4, [](int r, int g, int b) {
            return r < 40 && g < 45 && b < 60 && b > r;
        });
        ASSERT_FALSE(bar.empty());
        EXPECT_EQ(bar.x0, 0);
        EXPECT_EQ(bar.x1, w - 1);
        const int barBottom = bar.y1 + 1;

        // The wave label on the left and the lives on the right, whole and inside the screen.
        Box left = shot.find(0, 0, w / 3, barBottom, text);
        Box right = shot.find(w * 2 / 3, 0, w, barBottom, text);
        ASSERT_FALSE(left.empty()) << "no wave label";
        ASSERT_FALSE(right.empty()) << "no lives label";
        EXPECT_GE(left.x0, 8) << "the wave label is cut at the left edge";
        EXPECT_LE(right.x1, w - 9) << "the lives label or pause button is cut at the right edge";
        EXPECT_GE(left.y0, 2);

        // The map: its grass fills the screen below the bar in one direction, and sits inside.
        Box map = shot.find(0, barBottom, w, h, grass);
        ASSERT_FALSE(map.empty()) << "no map";
        const double across = double(map.width()) / w;
        const double down = double(map.height()) / (h - barBottom);
        EXPECT_GE(c.mapFillsWidth ? across : down, 0.93) << map.width() << "x" << map.height();
        EXPECT_GE(std::min(across, down), 0.5) << "a third of the screen is not enough";

        // Every road stays on the map.
        Box roads = shot.find(0, barBottom, w, h, road);
        ASSERT_FALSE(roads.empty()) << "no road";
        EXPECT_GE(roads.x0, map.x0);
        EXPECT_LE(roads.x1, map.x1);
        EXPECT_GE(roads.y0, map.y0);
        EXPECT_LE(roads.y1, map.y1);
        EXPECT_GT(roads.x0, 0);
        EXPECT_LT(roads.x1, w - 1);
    }
}

} // namespace
} // namespace lumenkite
