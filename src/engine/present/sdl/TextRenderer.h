#pragma once
// Text through SDL2_ttf: a main font, and a fallback font for each character the main font lacks
// (the system's own texts are partly Chinese; DejaVu Sans has no CJK glyphs).
//
// Each line of a text is rasterised once into a texture kept under its text, pixel size and
// colour; a label that does not change is drawn from that texture in later frames. Textures not
// used for a few seconds of frames are dropped. Lines are not wrapped: '\n' starts a new line.
//
// A font file that cannot be opened is reported once; with neither font, text is drawn as
// magenta outlines of its estimated size, so a missing font shows on screen.

#include "engine/present/DrawList.h"
#include "engine/present/sdl/SdlLibrary.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace lk {

struct FontFiles {
    std::string main;
    std::string fallback;
    // DejaVu Sans with WenQuanYi Micro Hei, where Debian's font packages put them.
    static FontFiles system();
};

class TextRenderer {
public:
    TextRenderer(SDL_Renderer* renderer, FontFiles fonts);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    void draw(const TextDraw& text);
    // Ends a frame: textures unused for a while are dropped.
    void endFrame();

    // Lines rasterised so far (each costs a glyph rendering pass), and lines held as textures.
    std::uint64_t rasterisedLines() const { return rasterised_; }
    std::size_t cachedLines() const { return cache_.size(); }
    bool hasFont() const;

private:
    struct Fonts {
        TTF_Font* main = nullptr;
        TTF_Font* fallback = nullptr;
    };
    struct Line {
        SDL_Texture* texture = nullptr; // null for an empty line
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };

    Fonts& fontsFor(int pixelSize);
    const Line& line(std::string_view text, int pixelSize, Color32 color, Fonts& fonts);
    SDL_Surface* rasterise(std::string_view text, Fonts& fonts, Color32 color) const;
    void drawPlaceholder(const TextDraw& text);

    TtfLibrary ttf_;
    SDL_Renderer* renderer_;
    FontFiles files_;
    bool mainMissing_ = false;
    bool fallbackMissing_ = false;
    std::map<int, Fonts> fonts_;
    std::unordered_map<std::string, Line> cache_;
    std::uint64_t frame_ = 0;
    std::uint64_t rasterised_ = 0;
};

} // namespace lk
