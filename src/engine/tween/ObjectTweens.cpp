/*
 * Makes tweens of single properties by pairing a getter with a setter. The object shortcuts go
 * through tweenMember, which keeps a handle, links the tween to the object and registers it. The
 * material ones go through the generic tweenFloat and tweenColor, whose closures share ownership
 * of the material instead.
 */
#include "engine/tween/ObjectTweens.h"

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/UIRect.h"
#include "engine/tween/AccessorTween.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Graphic.h"

#include <utility>

namespace lk {

using tween_detail::tweenMember;

// The start value is read when the tween starts, not here. Under an axis constraint the getter
// also runs at each update, so the coordinate left out keeps what other code gave it.
TweenPtr tweenAnchoredPosition(UIRect& target, Vec2 end, float duration) {
    return tweenMember<Vec2>(
        target, end, duration, [](UIRect& r) { return r.anchoredPosition(); },
        [](UIRect& r, Vec2 v) { r.setAnchoredPosition(v); });
}

TweenPtr tweenSizeDelta(UIRect& target, Vec2 end, float duration) {
    return tweenMember<Vec2>(
        target, end, duration, [](UIRect& r) { return r.sizeDelta(); },
        [](UIRect& r, Vec2 v) { r.setSizeDelta(v); });
}

TweenPtr tweenColor(Graphic& target, Color end, float duration) {
    return tweenMember<Color>(
        target, end, duration, [](Graphic& g) { return g.color(); },
        [](Graphic& g, Color c) { g.setColor(c); });
}

TweenPtr tweenFade(Graphic& target, float endAlpha, float duration) {
    return tweenMember<float>(
        target, endAlpha, duration, [](Graphic& g) { return g.color().a; },
        [](Graphic& g, float a) {
            // Rereads the colour at each write and replaces just the alpha, so red, green and blue
            // changed elsewhere during the fade are kept.
            Color c = g.color();
            c.a = a;
            g.setColor(c);
        });
}

TweenPtr tweenOrthographicSize(Camera& target, float end, float duration) {
    return tweenMember<float>(
        target, end, duration, [](Camera& c) { return c.orthographicSize; },
        [](Camera& c, float v) { c.orthographicSize = v; });
}

TweenPtr tweenBackgroundColor(Camera& target, Color end, float duration) {
    return tweenMember<Color>(
        target, end, duration, [](Camera& c) { return c.backgroundColor; },
        [](Camera& c, Color v) { c.backgroundColor = v; });
}

TweenPtr tweenLineColors(LineRenderer& target, Color endStart, Color endEnd, float duration) {
    // One tween over a pair keeps both ends on the same easing, delay and lifetime, which two
    // separate tweens would not guarantee.
    return tweenMember<ColorPair>(
        target, ColorPair{endStart, endEnd}, duration,
        [](LineRenderer& l) {
            return ColorPair{l.startColor, l.endColor};
        },
        [](LineRenderer& l, ColorPair v) {
            l.startColor = v.start;
            l.endColor = v.end;
        });
}

TweenPtr tweenMaterialFloat(std::shared_ptr<Material> material, std::string name, float end,
                            float duration) {
    // Both closures hold their own copy of the pointer and name, so the material lives at least as
    // long as they do. A null material reads as 0 and ignores writes.
    return tweenFloat([material, name] { return material ? material->getFloat(name) : 0.0f; },
                      [material, name](float v) {
                          if (material) {
                              material->setFloat(name, v);
                          }
                      },
                      end, duration);
}

TweenPtr tweenMaterialColor(std::shared_ptr<Material> material, std::string name, Color end,
                            float duration) {
    // Picks the accessor overload of tweenColor, not the Graphic one above. A null material reads
    // as white.
    return tweenColor(
        [material, name] { return material ? material->getColor(name) : Color::white(); },
        [material, name](Color v) {
            if (material) {
                material->setColor(name, v);
            }
        },
        end, duration);
}

} // namespace lk
