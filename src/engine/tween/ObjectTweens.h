#pragma once
// Shortcut tweens on engine objects other than transforms (TransformTweens.h, Shake.h,
// PathTween.h) and texts (StringTween.h). Each is linked to its object: destroying the object
// kills the tween. Material tweens hold their material shared and are not linked to anything
// unless setTarget is called.

#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>

namespace lk {

class UIRect;
class Graphic;
class Camera;
class LineRenderer;
class Material;

// UI rectangles: the anchored position and the size beyond the anchors.
TweenPtr tweenAnchoredPosition(UIRect& target, Vec2 end, float duration);
TweenPtr tweenSizeDelta(UIRect& target, Vec2 end, float duration);
// Graphics (images, labels …): the whole colour, or the alpha alone (fade).
TweenPtr tweenColor(Graphic& target, Color end, float duration);
TweenPtr tweenFade(Graphic& target, float endAlpha, float duration);
// Cameras.
TweenPtr tweenOrthographicSize(Camera& target, float end, float duration);
TweenPtr tweenBackgroundColor(Camera& target, Color end, float duration);
// Line renderers: both ends' colours together.
TweenPtr tweenLineColors(LineRenderer& target, Color endStart, Color endEnd, float duration);
// Any material parameter by name: a float, or a colour (four-float vector). A parameter that is
// not set starts from 0 (float) or white (colour).
TweenPtr tweenMaterialFloat(std::shared_ptr<Material> material, std::string name, float end,
                            float duration);
TweenPtr tweenMaterialColor(std::shared_ptr<Material> material, std::string name, Color end,
                            float duration);

} // namespace lk
