// Frame time of the off-screen target drawing 2 000 images and 200 text labels, against the same
// number of raw SDL calls on the same kind of renderer (the limit: no scene walk, no sorting, no
// mesh transform, textures made beforehand).
//
//   build-present-rel/bench/present_bench
//
// Both sides draw into a 1280x720 software surface and flush SDL's queue every frame. Labels do
// not change between frames, so the presenter draws them from its text cache, as the raw side
// draws its textures made once.

#include "engine/app/Application.h"
#include "engine/present/offscreen/OffscreenPresenter.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kImages = 2000;
constexpr int kLabels = 200;
// Shared by the layout, the presenter's target and the raw surface, so both sides fill the same
// number of pixels.
constexpr lk::app::ScreenSize kScreen{1280, 720};

// Squares of 8 pixels: (0, 0) gives 0 % 2 = 0 and so 96, 96, 255, while (8, 0) gives 1 and so
// white. Pixels are appended row by row without padding, which the raw side's pitch of 32 * 4
// bytes relies on.
std::shared_ptr<const lk::Picture> checkerPicture() {
    auto p = std::make_shared<lk::Picture>();
    p->width = p->height = 32;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            std::uint8_t v = ((x / 8 + y / 8) % 2) != 0 ? 255 : 96;
            p->rgba.insert(p->rgba.end(), {v, v, 255, 255});
        }
    }
    return p;
}

// Where the i-th image and label go: the same places on both sides.
struct Layout {
    std::vector<SDL_Rect> images;
    std::vector<SDL_Point> labels;
    Layout() {
        // The fixed seed gives each Layout the same sequence, so the two benchmarks draw at
        // identical places. Labels continue the images' sequence, hence changing kImages moves the
        // labels too.
        std::mt19937 random(7);
        // Both bounds are inclusive: x reaches at most 1256, and a 24 pixel wide image then ends
        // exactly at 1280.
        std::uniform_int_distribution<int> x(0, kScreen.width - 24);
        std::uniform_int_distribution<int> y(0, kScreen.height - 24);
        for (int i = 0; i < kImages; ++i) {
            images.push_back({x(random), y(random), 24, 24});
        }
        for (int i = 0; i < kLabels; ++i) {
            // Halving keeps x within 0 to 628, so the 200 wide box the presenter gives a label
            // ends at 828 at most, well inside the screen.
            labels.push_back({x(random) / 2, y(random)});
        }
    }
};

// The text differs for every i, from "Score 0" to "Score 7363" for i = 199, so no two labels can
// share one rasterised text.
std::string labelText(int i) {
    return "Score " + std::to_string(i * 37);
}

void BM_PresenterFrame(benchmark::State& state) {
    const bool sprites = state.range(0) != 0;
    lk::app::Application app("bench", lk::app::Platform::Desktop,
                             [](const char*) -> const char* { return nullptr; });
    app.setScreenSize(kScreen);
    lk::app::Application::setCurrent(&app);
    {
        // The locals of this block are destroyed at its end, while app still exists and is still
        // the current application.
        lk::Player player(std::make_unique<lk::SimulatedClock>(1.0 / 60));
        lk::SceneObject* root = lk::SceneObject::create("Canvas", true);
        root->addComponent<lk::Canvas>()->fitToScreen();
        auto sprite = std::make_shared<lk::Sprite>("bench/checker.png", checkerPicture());
        Layout layout;
        auto place = [&](const std::string& name, SDL_Rect r) {
            auto o = std::make_unique<lk::SceneObject>(name, true);
            lk::SceneObject* child = root->adoptChild(std::move(o));
            lk::UIRect& rect = *child->uiRect();
            rect.setAnchorMin({0, 0});
            rect.setAnchorMax({0, 0});
            rect.setPivot({0, 0});
            rect.setSizeDelta({static_cast<float>(r.w), static_cast<float>(r.h)});
            // Layout counts y downwards from the top, the canvas upwards from the bottom, and the
            // pivot is the rectangle's lower left corner. For y = 100 and height 24 the result is
            // 720 - 100 - 24 = 596.
            rect.setAnchoredPosition(
                {static_cast<float>(r.x), static_cast<float>(kScreen.height - r.y - r.h)});
            return child;
        };
        for (int i = 0; i < kImages; ++i) {
            auto* image = place("image", layout.images[static_cast<std::size_t>(i)])
                              ->addComponent<lk::Image>();
            // The same tint as the raw side's 255, 204, 153: 0.8 * 255 = 204 and 0.6 * 255 = 153.
            image->setColor({1, 0.8f, 0.6f, 1});
            if (sprites) {
                image->setSprite(sprite);
            }
        }
        for (int i = 0; i < kLabels; ++i) {
            SDL_Point p = layout.labels[static_cast<std::size_t>(i)];
            auto* label = place("label", {p.x, p.y, 200, 24})->addComponent<lk::TextLabel>();
            label->setText(labelText(i));
            label->setFontSize(16);
        }
        auto target = lk::OffscreenPresenter::create(kScreen);
        if (!target) {
            state.SkipWithError(target.error().c_str());
            return;
        }
        // One draw also happens before timing, so first-use work such as filling the text cache
        // stays out of the measurement. The timed loop never steps the player: it measures drawing
        // alone, not the scene's update.
        player.step(); // meshes are built in the frame
        (*target)->drawFrame();
        for (auto _ : state) {
            (*target)->drawFrame();
        }
        // Read once after the last frame and reported as the drawer holds them, not divided by the
        // iterations.
        state.counters["geometry_calls"] = static_cast<double>((*target)->drawer().geometryCalls());
        state.counters["copy_calls"] = static_cast<double>((*target)->drawer().copyCalls());
        state.counters["text_rasterised"] =
            static_cast<double>((*target)->drawer().text().rasterisedLines());
    }
    lk::app::Application::setCurrent(nullptr);
}
BENCHMARK(BM_PresenterFrame)->Arg(1)->Arg(0)->ArgName("sprites")->Unit(benchmark::kMillisecond);

// The limit: per image one SDL_RenderCopy of a texture (or SDL_RenderFillRect of a colour), per
// label one SDL_RenderCopy of a texture rasterised beforehand.
void BM_RawSdlFrame(benchmark::State& state) {
    const bool sprites = state.range(0) != 0;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kScreen.width, kScreen.height, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::shared_ptr<const lk::Picture> picture = checkerPicture();
    // RGBA32 names the byte order R, G, B, A on any endianness, which is how checkerPicture lays
    // out its pixels.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 32, 32);
    SDL_UpdateTexture(texture, nullptr, picture->rgba.data(), 32 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Multiplies each channel by value / 255: a white texel becomes 255, 204, 153 and the darker
    // 96, 96, 255 about 96, 77, 153.
    SDL_SetTextureColorMod(texture, 255, 204, 153);
    TTF_Init();
    TTF_Font* font = TTF_OpenFont(lk::FontFiles::system().main.c_str(), 16);
    if (font == nullptr) {
        state.SkipWithError("DejaVu Sans is missing");
        return;
    }
    std::vector<std::pair<SDL_Texture*, SDL_Rect>> labels;
    Layout layout;
    for (int i = 0; i < kLabels; ++i) {
        // Size 16 and the texts match the presenter's labels. The destination takes the surface's
        // own width and height, so the copy is not scaled.
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(font, labelText(i).c_str(), SDL_Color{255, 255, 255, 255});
        SDL_Point p = layout.labels[static_cast<std::size_t>(i)];
        labels.emplace_back(SDL_CreateTextureFromSurface(renderer, s),
                            SDL_Rect{p.x, p.y, s->w, s->h});
        // The texture holds its own copy of the pixels, so the surface can go at once.
        SDL_FreeSurface(s);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Applies to SDL_RenderFillRect only; SDL_RenderCopy follows the blend mode set on each
        // texture.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 255, 204, 153, 255);
        for (const SDL_Rect& r : layout.images) {
            if (sprites) {
                SDL_RenderCopy(renderer, texture, nullptr, &r);
            } else {
                SDL_RenderFillRect(renderer, &r);
            }
        }
        // Drawn after the images, so that labels lie on top.
        for (const auto& [t, r] : labels) {
            SDL_RenderCopy(renderer, t, nullptr, &r);
        }
        // SDL may queue draw calls. Without the flush, an iteration could end before its pixels
        // are written and the time would be too low.
        SDL_RenderFlush(renderer);
    }
    // Textures go before the renderer, since destroying a renderer frees its textures and leaves
    // their pointers invalid. The surface goes last because the renderer draws into it, and the
    // font must be closed before TTF_Quit.
    for (auto& [t, r] : labels) {
        SDL_DestroyTexture(t);
    }
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_RawSdlFrame)->Arg(1)->Arg(0)->ArgName("sprites")->Unit(benchmark::kMillisecond);

} // namespace
