/*
 * Draws text blocks by turning each line into a texture once and copying it from a cache on later
 * frames. draw() picks the fonts for the pixel size, splits the text, fetches each line from the
 * cache and places the block in its box by its alignment. A cache miss goes to rasterise(), which
 * mixes the main and fallback fonts within a line. endFrame() must be called once per frame, as
 * its counter is what ages the cache. Without a usable font an outlined box is drawn instead.
 */
#include "engine/present/sdl/TextRenderer.h"

#include "engine/log/Log.h"
#include "engine/present/sdl/SdlTtfLibrary.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Gui.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace lk {

namespace {

// Rasterising is the dear part; a texture is kept this many frames after its last use.
constexpr std::uint64_t kKeepFrames = 300;
// The largest size fonts are opened at; draw() brings every request into 1 to 512, so 700 is drawn
// at 512.
constexpr int kMaxPixelSize = 512;

// Always returns at least one line, which draw() relies on when it reads the first and last.
// "a\n\nb" gives "a", "" and "b", and a trailing newline adds an empty line. The views point into
// the caller's text.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Everything that affects the texture is in the key. "Hi" at size 24 in opaque white gives "Hi", a
// zero byte, "24:" and four 0xFF bytes, 10 bytes in all.
std::string cacheKey(std::string_view text, int pixelSize, Color32 c) {
    std::string key(text);
    key += '\0';
    key += std::to_string(pixelSize);
    key += ':';
    for (std::uint8_t channel : {c.r, c.g, c.b, c.a}) {
        key += static_cast<char>(channel);
    }
    return key;
}

// An empty path means that no such font is wanted and gives null without a log line.
TTF_Font* openFont(const std::string& path, int pixelSize, bool& reported, const char* role) {
    if (path.empty()) {
        return nullptr;
    }
    TTF_Font* font = ttf().OpenFont(path.c_str(), pixelSize);
    if (font == nullptr && !reported) {
        reported = true;
        log::error("{} font '{}' could not be opened ({}); {}", role, path, TTF_GetError(),
                   std::string_view(role) == "main" ? "text falls back to the other font or to "
                                                      "placeholder boxes"
                                                    : "characters the main font lacks show as "
                                                      "its missing-glyph box");
    }
    return font;
}

} // namespace

FontFiles FontFiles::system() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, FontFiles fonts)
    : renderer_(renderer), files_(std::move(fonts)) {}

// Open fonts imply that SDL_ttf loaded, so ttf() may be used for them. The ttf_ member is
// destroyed after this body, so the fonts are closed before it lets SDL_ttf go.
TextRenderer::~TextRenderer() {
    for (auto& [key, line] : cache_) {
        if (line.texture != nullptr) {
            SDL_DestroyTexture(line.texture);
        }
    }
    for (auto& [size, f] : fonts_) {
        if (f.main != nullptr) {
            ttf().CloseFont(f.main);
        }
        if (f.fallback != nullptr) {
            ttf().CloseFont(f.fallback);
        }
    }
}

// Reflects only what has been tried: fontsFor() sets the missing flags when it first fails to open
// a file.
bool TextRenderer::hasFont() const {
    return ttf_.ok() && !(mainMissing_ && fallbackMissing_);
}

// Opens both fonts once per pixel size and keeps the pair, even if one or both are null. A font
// that fails at one size is marked missing and is not tried again at other sizes.
TextRenderer::Fonts& TextRenderer::fontsFor(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) {
        return it->second;
    }
    Fonts f;
    if (ttf_.ok()) {
        if (!mainMissing_) {
            f.main = openFont(files_.main, pixelSize, mainMissing_, "main");
            mainMissing_ = f.main == nullptr;
        }
        if (!fallbackMissing_) {
            f.fallback = openFont(files_.fallback, pixelSize, fallbackMissing_, "fallback");
            fallbackMissing_ = f.fallback == nullptr;
        }
    }
    return fonts_.emplace(pixelSize, f).first->second;
}

// Renders one line to a new surface that the caller must free, or null on failure. At least one of
// the fonts must be open.
SDL_Surface* TextRenderer::rasterise(std::string_view text, Fonts& fonts, Color32 color) const {
    // Alpha is applied to the texture, so glyphs are rendered opaque.
    SDL_Color fg{color.r, color.g, color.b, 255};
    TTF_Font* primary = fonts.main != nullptr ? fonts.main : fonts.fallback;
    Result<std::u32string> decoded = text::decodeUtf8(text);
    // Text that is not valid UTF-8, or a lone font, leaves nothing to choose per character, so the
    // whole line is rendered with one font.
    if (!decoded || fonts.main == nullptr || fonts.fallback == nullptr) {
        return ttf().RenderUTF8_Blended(primary, std::string(text).c_str(), fg);
    }
    // Runs of characters that take the same font, each rendered alone and then set side by side
    // on a shared baseline.
    struct Run {
        TTF_Font* font;
        std::string utf8;
    };
    std::vector<Run> runs;
    for (char32_t cp : *decoded) {
        TTF_Font* font = fonts.main;
        // The fallback is taken only if it has the character; one that neither font has stays with
        // the main font.
        if (!ttf().GlyphIsProvided32(fonts.main, cp) &&
            ttf().GlyphIsProvided32(fonts.fallback, cp)) {
            font = fonts.fallback;
        }
        if (runs.empty() || runs.back().font != font) {
            runs.push_back({font, {}});
        }
        text::appendUtf8(runs.back().utf8, cp);
    }
    if (runs.size() == 1) {
        return ttf().RenderUTF8_Blended(runs.front().font, runs.front().utf8.c_str(), fg);
    }
    int ascent = 0;
    for (const Run& r : runs) {
        ascent = std::max(ascent, ttf().FontAscent(r.font));
    }
    std::vector<std::pair<SDL_Surface*, int>> parts; // surface, top offset
    int width = 0;
    int height = 0;
    for (const Run& r : runs) {
        SDL_Surface* s = ttf().RenderUTF8_Blended(r.font, r.utf8.c_str(), fg);
        if (s == nullptr) {
            continue;
        }
        // Lowers fonts with a smaller ascent so that baselines meet: with ascents of 20 and 24,
        // the first part starts 4 pixels down and the second at 0.
        int top = ascent - ttf().FontAscent(r.font);
        parts.emplace_back(s, top);
        width += s->w;
        height = std::max(height, top + s->h);
    }
    SDL_Surface* line = parts.empty() ? nullptr
                                      : SDL_CreateRGBSurfaceWithFormat(0, width, height, 32,
                                                                       SDL_PIXELFORMAT_ARGB8888);
    int x = 0;
    for (auto& [s, top] : parts) {
        if (line != nullptr) {
            // Copies the alpha values as they are; blending into the empty line surface would
            // alter the glyphs' soft edges.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, top, s->w, s->h};
            SDL_BlitSurface(s, nullptr, line, &at);
        }
        x += s->w;
        // Freed even when the line surface could not be made, which is why the loop runs in that
        // case too.
        SDL_FreeSurface(s);
    }
    return line;
}

const TextRenderer::Line& TextRenderer::line(std::string_view text, int pixelSize, Color32 color,
                                             Fonts& fonts) {
    std::string key = cacheKey(text, pixelSize, color);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        Line l;
        TTF_Font* measure = fonts.main != nullptr ? fonts.main : fonts.fallback;
        // The font's line skip is the least height, so an empty line, which has no texture, still
        // takes up its space.
        l.height = ttf().FontLineSkip(measure);
        if (!text.empty()) {
            ++rasterised_;
            if (SDL_Surface* s = rasterise(text, fonts, color)) {
                l.texture = SDL_CreateTextureFromSurface(renderer_, s);
                l.width = s->w;
                l.height = std::max(l.height, s->h);
                SDL_FreeSurface(s);
            }
            if (l.texture != nullptr) {
                SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureAlphaMod(l.texture, color.a);
            }
        }
        // A line that failed to render is cached as well, without a texture, so it is not
        // rasterised again on every frame.
        it = cache_.emplace(std::move(key), l).first;
    }
    it->second.lastUsed = frame_;
    return it->second;
}

void TextRenderer::draw(const TextDraw& text) {
    int size = std::clamp(text.pixelSize, 1, kMaxPixelSize);
    Fonts& fonts = fontsFor(size);
    if (fonts.main == nullptr && fonts.fallback == nullptr) {
        drawPlaceholder(text);
        return;
    }
    std::vector<std::string_view> lines = splitLines(text.text);
    std::vector<const Line*> laid;
    float advance = 0;
    for (std::string_view l : lines) {
        // Addresses of cached lines are kept while further lines are inserted, so cache_ must be a
        // container that does not move its elements on insertion.
        laid.push_back(&line(l, size, text.color, fonts));
    }
    float lineHeight = static_cast<float>(laid.front()->height) * text.lineSpacing;
    float blockHeight =
        lineHeight * static_cast<float>(laid.size() - 1) + static_cast<float>(laid.back()->height);
    float fx = anchorFractionX(text.alignment);
    float fy = anchorFractionY(text.alignment);
    float top = text.box.y + (text.box.height - blockHeight) * fy;
    for (const Line* l : laid) {
        if (l->texture != nullptr) {
            float left = text.box.x + (text.box.width - static_cast<float>(l->width)) * fx;
            SDL_Rect at{static_cast<int>(std::lround(left)),
                        static_cast<int>(std::lround(top + advance)), l->width, l->height};
            SDL_RenderCopy(renderer_, l->texture, nullptr, &at);
        }
        advance += lineHeight;
    }
}

void TextRenderer::drawPlaceholder(const TextDraw& text) {
    Vec2 size =
        gui::estimateTextSize(text.text, static_cast<float>(text.pixelSize), text.lineSpacing);
    float fx = anchorFractionX(text.alignment);
    float fy = anchorFractionY(text.alignment);
    SDL_FRect box{text.box.x + (text.box.width - size.x) * fx,
                  text.box.y + (text.box.height - size.y) * fy, size.x, size.y};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kPlaceholderColor.r, kPlaceholderColor.g, kPlaceholderColor.b,
                           255);
    SDL_RenderDrawRectF(renderer_, &box);
}

void TextRenderer::endFrame() {
    ++frame_;
    // The cache is swept on every 60th frame only, so an unused line goes 301 to 360 frames after
    // its last use. One last used at frame 10 survives the sweep at 300 and goes at 360.
    if (frame_ % 60 != 0) {
        return;
    }
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture != nullptr) {
                SDL_DestroyTexture(it->second.texture);
            }
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace lk
