#pragma once
// Turns the running player's scenes into a DrawList, bottom first:
//   1. the world skeletons, through the main camera, by sorting order (SkeletonDraw.h);
//   2. graphics of camera and world-space canvases, by camera depth, canvas sorting order,
//      then hierarchy order (later on top), and among them the line renderers, through the
//      main camera at its depth: a line draws over the canvases of a lower sorting order and
//      under those of the same or a higher one (then by hierarchy order);
//   3. graphics of overlay canvases, by sorting order, then hierarchy order;
//   4. the immediate-mode GUI labels recorded this frame, in the order they were drawn;
//   5. the error overlay, when one is shown (ErrorOverlay.h).
// The background is the main camera's background colour (black without a camera).
//
// Images draw their sprite's picture tinted by the vertex colours; an image whose sprite has no
// usable picture (released, empty, or pixels that do not match its size) draws a magenta
// rectangle instead, and the first such frame says so in the log, once per sprite. A material
// tints by its main colour; a material of the circle-hole shader (shaders::kCircleHole) also cuts
// its circle out of the graphic, which then shows its colour without a sprite
// (docs/presentation.md).

#include "engine/app/Application.h"
#include "engine/present/CircleHoleMasks.h"
#include "engine/present/DrawList.h"
#include "engine/present/SkeletonDraw.h"

#include <array>
#include <string>
#include <unordered_set>

namespace lk {

class Graphic;
class LineRenderer;
class Camera;

class DrawListBuilder {
public:
    void build(app::ScreenSize screen, DrawList& out);

private:
    void addLine(const LineRenderer& line, const Camera& camera, DrawList& out) const;
    void addGraphics(const Camera* main, DrawList& out);
    void addGraphic(const Graphic& graphic, const Camera* camera, DrawList& out);
    void addGuiLabels(DrawList& out) const;
    // The picture to draw for an image's sprite, or null (placeholder) after logging once.
    std::shared_ptr<const Picture> usablePicture(const class Sprite& sprite);
    // The coverage picture of a graphic drawn with the circle-hole material (drawsCircleHole),
    // or null when there is nothing to draw it on (an empty rectangle, a circle off all numbers).
    // `corners` are its rectangle's top-left, top-right and bottom-left corners on screen.
    std::shared_ptr<const Picture> circleHoleMask(const Graphic& graphic, const Camera* camera,
                                                  const std::array<Vec2, 3>& corners);

    float screenHeight_ = 0;
    std::unordered_set<std::string> reportedSprites_;
    CircleHoleMasks circleMasks_;
    SkeletonDraw skeletons_;
};

} // namespace lk
