#pragma once
// Draws the running player's frame with an SDL renderer: the window and the off-screen target
// share it. Triangles that follow one another with the same texture (or none) go to the renderer
// in one geometry call, so a screen of images of one atlas costs few calls; a rectangle of whole
// pixels showing its texels at their size is a plain copy (or fill), which the software renderer
// draws far faster.

#include "engine/app/Application.h"
#include "engine/present/AxisAlignedQuad.h"
#include "engine/present/DrawList.h"
#include "engine/present/DrawListBuilder.h"
#include "engine/present/sdl/PictureTextures.h"
#include "engine/present/sdl/TextRenderer.h"

#include <SDL.h>
#include <vector>

namespace lk {

class FrameDrawer {
public:
    FrameDrawer(SDL_Renderer* renderer, FontFiles fonts);

    // Builds the frame from the scenes and draws it over the whole target; the caller presents.
    void draw(app::ScreenSize screen);
    // Draws a list that is already built.
    void draw(const DrawList& list);

    const DrawList& lastList() const { return list_; }
    TextRenderer& text() { return text_; }
    PictureTextures& pictures() { return pictures_; }
    // Geometry calls made for the last frame.
    std::size_t geometryCalls() const { return geometryCalls_; }
    // Rectangles of the last frame drawn as plain copies or fills instead of geometry.
    std::size_t copyCalls() const { return copyCalls_; }

private:
    void setClip(const Rect* clip);
    void flush(SDL_Texture* texture);
    void append(const DrawList& list, const GeometryDraw& g, bool placeholder);
    static bool copyable(const AxisAlignedQuad& q, const Picture* picture);
    void copy(const AxisAlignedQuad& q, SDL_Texture* texture, const Picture* picture);

    SDL_Renderer* renderer_;
    DrawListBuilder builder_;
    DrawList list_;
    PictureTextures pictures_;
    TextRenderer text_;
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    std::size_t geometryCalls_ = 0;
    std::size_t copyCalls_ = 0;
};

} // namespace lk
