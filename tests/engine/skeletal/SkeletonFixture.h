#pragma once
// A small skeleton made in code: a root, an arm on it and a hand at the arm's end; a red bar
// hangs on the arm (40 x 10, from the arm's origin along it) and a blue square on the hand. The
// atlas is one 8 x 4 picture: red on the left half, blue on the right.
//
// Animations: "raise" (1 s) turns the arm from 0 to 90 degrees (linear), moves the hand out by
// 10 stepped at 0.5 s, fades the bar from red to half transparent with a bezier, switches the
// hand to the "red" picture and puts it under the arm at 0.5 s, with events "lift" at 0.25 s
// and "top" at 1 s. "rest" (0.5 s) holds the arm at -90 degrees.

#include "engine/assets/Picture.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/skeletal/SkeletonData.h"

#include <memory>

namespace lk::test {

inline std::shared_ptr<SpriteAtlas> twoColourAtlas() {
    auto picture = std::make_shared<Picture>();
    picture->width = 8;
    picture->height = 4;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool red = x < 4;
            picture->rgba.insert(picture->rgba.end(),
                                 {static_cast<std::uint8_t>(red ? 255 : 0), 0,
                                  static_cast<std::uint8_t>(red ? 0 : 255), 255});
        }
    }
    std::vector<std::shared_ptr<Sprite>> sprites{
        std::make_shared<Sprite>("red", "atlas.png", picture, PixelRect{0, 0, 4, 4},
                                 Vec2{0.5f, 0.5f}),
        std::make_shared<Sprite>("blue", "atlas.png", picture, PixelRect{4, 0, 4, 4},
                                 Vec2{0.5f, 0.5f})};
    return std::make_shared<SpriteAtlas>("test.atlas", std::move(sprites),
                                         std::vector<std::string>{"atlas.png"});
}

inline std::shared_ptr<SkeletonData> armSkeleton() {
    auto data = std::make_shared<SkeletonData>();
    data->skeletonName = "arm";
    data->atlas = twoColourAtlas();
    data->bones = {{"root", "", {0, 0}, 0, {1, 1}},
                   {"arm", "root", {0, 0}, 0, {1, 1}},
                   {"hand", "arm", {40, 0}, 0, {1, 1}}};
    data->slots = {{"bar", "arm", "bar", {1, 1, 1, 1}}, {"hand", "hand", "square", {1, 1, 1, 1}}};
    SkinData skin;
    skin.name = "default";
    skin.attachments = {{"bar", "bar", "red", {20, 0}, 0, {1, 1}, {40, 10}},
                        {"hand", "square", "blue", {0, 0}, 0, {1, 1}, {10, 10}},
                        {"hand", "red", "red", {0, 0}, 0, {1, 1}, {10, 10}}};
    SkinData big;
    big.name = "big";
    big.attachments = {{"hand", "square", "blue", {0, 0}, 0, {1, 1}, {20, 20}}};
    data->skins = {skin, big};

    SkeletonAnimationInfo raise;
    raise.name = "raise";
    raise.duration = 1;
    BoneTimeline arm;
    arm.bone = "arm";
    arm.rotate = {{0, 0, "", {}}, {1, 90, "", {}}};
    BoneTimeline hand;
    hand.bone = "hand";
    hand.translate = {{0, {0, 0}, "stepped", {}}, {0.5f, {10, 0}, "", {}}};
    raise.bones = {arm, hand};
    SlotTimeline bar;
    bar.slot = "bar";
    bar.color = {{0, {1, 0, 0, 1}, "bezier", {0.42f, 0, 0.58f, 1}}, {1, {1, 0, 0, 0.5f}, "", {}}};
    SlotTimeline handSlot;
    handSlot.slot = "hand";
    handSlot.attachment = {{0.5f, "red"}};
    raise.slots = {bar, handSlot};
    raise.drawOrder = {{0.5f, {"hand", "bar"}}};
    raise.events = {{0.25f, "lift", 1, 0, ""}, {1, "top", 2, 0, ""}};
    data->animations.push_back(raise);

    SkeletonAnimationInfo rest;
    rest.name = "rest";
    rest.duration = 0.5f;
    BoneTimeline down;
    down.bone = "arm";
    down.rotate = {{0, -90, "", {}}};
    rest.bones = {down};
    data->animations.push_back(rest);
    return data;
}

} // namespace lk::test
