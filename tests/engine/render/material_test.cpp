/*
 * Checks that a material keeps float and vector parameters by name, in separate sets, with colours
 * being vectors read as another type. Reading a missing name gives the caller's fallback and
 * stores nothing.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

using namespace lk;

namespace {

TEST(Material, FloatParametersAreSetOnceAndReadBack) {
    Material m("sprite-outline");
    EXPECT_EQ(m.shaderName(), "sprite-outline");
    EXPECT_FALSE(m.hasFloat("width"));
    EXPECT_EQ(m.getFloat("width"), 0);
    EXPECT_EQ(m.getFloat("width", 2.5f), 2.5f);

    m.setFloat("width", 1.5f);
    m.setFloat("glow", 0.25f);
    m.setFloat("width", 3); // overwrites, no second entry
    EXPECT_TRUE(m.hasFloat("width"));
    // The fallback 99 would come back only if the name were missing.
    EXPECT_EQ(m.getFloat("width", 99), 3);
    EXPECT_EQ(m.getFloat("glow"), 0.25f);
    EXPECT_EQ(m.floats().size(), 2u);
    EXPECT_FALSE(m.hasVector("width")) << "the kinds are kept apart";
}

TEST(Material, ColoursAreVectorParametersAndTheMainColourDefaultsToWhite) {
    Material m;
    // White is the answer when nothing is stored, which is why hasColor is still false on the next
    // line.
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_FALSE(m.hasColor(Material::kMainColor));

    m.setColor({0.5f, 0.25f, 1, 0.2f});
    EXPECT_EQ(m.color(), (Color{0.5f, 0.25f, 1, 0.2f}));
    EXPECT_EQ(m.getVector(Material::kMainColor), (Vec4{0.5f, 0.25f, 1, 0.2f}));

    m.setVector("tint", {1, 2, 3, 4});
    EXPECT_EQ(m.getColor("tint"), (Color{1, 2, 3, 4}));
    EXPECT_EQ(m.getColor("missing", Color::black()), Color::black());
    EXPECT_EQ(m.getVector("missing", {1, 1, 1, 1}), (Vec4{1, 1, 1, 1}));
    m.setColor("tint", Color::clear());
    EXPECT_EQ(m.getVector("tint"), Vec4{});
    // The main colour and "tint", which was overwritten in place; asking for "missing" added no
    // entry.
    EXPECT_EQ(m.vectors().size(), 2u);
}

} // namespace
