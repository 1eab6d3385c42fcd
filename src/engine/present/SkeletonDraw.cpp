/*
 * Turns skeletons into textured quads. appendWorldSkeletons collects and sorts the scene's
 * skeletons and hands them to append with a mapping to screen pixels; append can also be called
 * directly with another mapping and tint. Within one skeleton, quads gather until the picture
 * changes and are then closed off as one geometry draw, which keeps the slots' order. The set of
 * reported pictures outlives the frame, so a missing one is logged once.
 */
#include "engine/present/SkeletonDraw.h"

#include "engine/assets/Sprite.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

namespace lk {

namespace {

// Works on float colours and clamps only the final product, so a factor above 1 can still offset
// one below it. NaN counts as 0.
Color32 tinted(Color a, Color b) {
    auto channel = [](float v) {
        return static_cast<std::uint8_t>(
            std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255));
    };
    return {channel(a.r * b.r), channel(a.g * b.g), channel(a.b * b.b), channel(a.a * b.a)};
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

void SkeletonDraw::append(const Skeleton& skeleton, Color tint,
                          const std::function<Vec2(Vec2)>& toScreen, DrawList& out) {
    const SkeletonData& data = skeleton.data();
    if (!data.atlas) {
        return;
    }
    std::shared_ptr<const Picture> current;
    auto firstVertex = static_cast<std::uint32_t>(out.vertices.size());
    auto firstIndex = static_cast<std::uint32_t>(out.indices.size());
    // Closes the current run and starts the next at the end of the list. A run without indices
    // adds nothing, as happens on the first picture, when current is still null.
    auto flush = [&] {
        if (out.indices.size() > firstIndex) {
            out.addGeometry(current, firstVertex, firstIndex);
        }
        firstVertex = static_cast<std::uint32_t>(out.vertices.size());
        firstIndex = static_cast<std::uint32_t>(out.indices.size());
    };
    Color skeletonTint = multiply(skeleton.color, tint);
    for (int slot : skeleton.drawOrder()) {
        const AttachmentData* a = skeleton.attachment(slot);
        if (a == nullptr) {
            continue;
        }
        const std::string& spriteName = a->sprite.empty() ? a->name : a->sprite;
        std::shared_ptr<Sprite> sprite = data.atlas->sprite(spriteName);
        const Picture* picture = sprite && sprite->picture() ? sprite->picture().get() : nullptr;
        // Skipping a slot leaves the current run open, so quads of the same picture before and
        // after it still share one draw.
        if (picture == nullptr || picture->width <= 0 || picture->height <= 0) {
            if (reported_.insert({data.displayName(), spriteName}).second) {
                log::error("skeleton '{}': the atlas has no usable picture '{}'; it is not drawn",
                           data.displayName(), spriteName);
            }
            continue;
        }
        if (sprite->picture() != current) {
            // Must come before current changes, since flush draws the gathered quads with the old
            // picture.
            flush();
            current = sprite->picture();
        }
        PixelRect r = sprite->rect();
        // An attachment's own size wins; a side that is 0 or less falls back to the sprite's size
        // in pixels.
        Vec2 size{a->size.x > 0 ? a->size.x : static_cast<float>(r.width),
                  a->size.y > 0 ? a->size.y : static_cast<float>(r.height)};
        Vec2 pivot = sprite->pivot();
        auto bone = static_cast<std::size_t>(skeleton.slotBone(slot));
        // The right-hand factor applies first: the attachment is placed on its bone, then the bone
        // in the skeleton.
        Affine2 place =
            skeleton.worldBones()[bone] * Affine2::of(a->position, a->rotation, a->scale);
        Color32 color =
            tinted(skeleton.slots()[static_cast<std::size_t>(slot)].color, skeletonTint);
        auto base = static_cast<std::uint32_t>(out.vertices.size());
        auto pw = static_cast<float>(picture->width);
        auto ph = static_cast<float>(picture->height);
        // Corners: u across, v down the sprite's rectangle (as picture rows are stored).
        for (auto [u, v] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}) {
            // v runs down while local y runs up, so the pivot counts from the top here. With size
            // 10 by 20 and pivot (0.5, 0.5), the top-left corner is (-5, 10).
            Vec2 local{(u - pivot.x) * size.x, (pivot.y - v) * size.y};
            // Dividing by the whole picture's size picks out the sprite's part: x = 64 and width
            // 32 in a picture 256 wide span 0.25 to 0.375.
            Vec2 uv{(static_cast<float>(r.x) + u * static_cast<float>(r.width)) / pw,
                    (static_cast<float>(r.y) + v * static_cast<float>(r.height)) / ph};
            out.vertices.push_back({toScreen(place.apply(local)), color, uv});
        }
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    flush();
}

void SkeletonDraw::appendWorldSkeletons(const Camera& camera, float screenHeight, DrawList& out) {
    Player* player = Player::current();
    if (player == nullptr) {
        return;
    }
    std::vector<SkeletonAnimation*> skeletons;
    for (Scene* scene : player->scenes().liveScenes()) {
        for (SceneObject* root : scene->rootObjects()) {
            root->getComponentsInChildren(skeletons, false);
        }
    }
    // Stable, so skeletons of equal sorting order stay in the order in which the scenes were
    // walked.
    std::stable_sort(skeletons.begin(), skeletons.end(),
                     [](const SkeletonAnimation* a, const SkeletonAnimation* b) {
                         return a->sortingOrder < b->sortingOrder;
                     });
    for (SkeletonAnimation* s : skeletons) {
        const Skeleton* skeleton = s->isActiveAndEnabled() ? s->skeleton() : nullptr;
        if (skeleton == nullptr) {
            continue;
        }
        const Transform& t = *s->transform();
        // Read once per skeleton, as the mapping below runs for four corners of every drawn slot.
        Vec3 position = t.position();
        Quat rotation = t.rotation();
        Vec3 scale = t.lossyScale();
        Color tint = s->material ? s->material->color() : Color{1, 1, 1, 1};
        append(
            *skeleton, tint,
            [&](Vec2 p) {
                Vec3 w = position + rotation.rotate(lk::scale(scale, Vec3{p.x, p.y, 0}));
                Vec3 sp = camera.worldToScreenPoint(w);
                return Vec2{sp.x, screenHeight - sp.y};
            },
            out);
    }
}

} // namespace lk
