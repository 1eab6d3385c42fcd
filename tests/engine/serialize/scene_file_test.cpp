/*
 * Sends scenes and object templates through the text writer and reader, and checks that values,
 * references and defaults arrive intact. Some tests build live objects, write them and read the
 * text into a second scene; others feed hand-written JSON to the reader, so that it is also
 * checked apart from the writer. The tests share the registered sample components and the log kept
 * by the fixture. A clean read must leave that log free of warnings and errors, while the test of
 * references that cannot be saved looks for its warnings there.
 */
#include "engine/scene/Instantiate.h"
#include "engine/scene/UIRect.h"
#include "engine/serialize/ObjectTemplate.h"
#include "engine/serialize/SceneFileReader.h"
#include "engine/serialize/SceneFileWriter.h"
#include "serialize/SampleComponents.h"
#include "support/PlayerFixture.h"

#include <cmath>
#include <limits>

using namespace lk;
using namespace lk::test;

namespace {

class SceneFileTest : public PlayerTest {
protected:
    // The JSON names component classes by text, such as "Everything" or "Probe", so they are
    // registered before a test body reads or writes. The constructor runs for each test, so
    // registering again in one process has to be harmless.
    SceneFileTest() { registerSampleComponents(); }

    // Counts whatever the log holds at the moment of the call, so it belongs straight after the
    // read it judges. Warnings count too, because a call can finish its work and still warn, as
    // the writer does when it nulls a reference.
    void expectQuiet() {
        EXPECT_EQ(logs.count(log::Level::Error), 0u) << logs.dump();
        EXPECT_EQ(logs.count(log::Level::Warning), 0u) << logs.dump();
    }
};

// Sets every field to a value a careless writer or reader would get wrong.
void fillEverything(Everything& e, SceneObject& target, Plain& plain, SceneObject& other) {
    e.flag = true;
    // The minimum has a magnitude one above the maximum (-128 against 127), so code that reads the
    // digits first and negates afterwards overflows.
    e.i8 = std::numeric_limits<std::int8_t>::min();
    e.i16 = -12345;
    e.i32 = std::numeric_limits<std::int32_t>::min();
    e.i64 = std::numeric_limits<std::int64_t>::min();
    e.u8 = 255;
    e.u16 = 65535;
    e.u32 = std::numeric_limits<std::uint32_t>::max();
    // A double holds whole numbers exactly only up to 2^53. Passing this value,
    // 18446744073709551615, through one would round it up to 2^64, which no longer fits the field.
    e.u64 = std::numeric_limits<std::uint64_t>::max();
    e.f = 0.1f;
    // One third has no finite decimal or binary form, so writing it with the precision of a float
    // would change the double that is read back.
    e.d = 1.0 / 3.0;
    // Mixes two-byte and three-byte UTF-8 characters with a quote and a newline, which JSON must
    // escape inside a string.
    e.text = "H\xc3\xa9llo \"quoted\" \xe4\xb8\xad\xe6\x96\x87\n";
    e.mood = Mood::Angry;
    // The smallest positive float turns into zero if it is flushed or printed with fixed decimals.
    // Negative zero equals zero under ==, so losing its sign shows only in a comparison of bits.
    e.v2 = {std::numeric_limits<float>::denorm_min(), -0.0f};
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold. The literal is already
    // rounded to 16777216 here, and that is the value which has to come back.
    e.v3 = {std::numeric_limits<float>::max(), 1e-38f, 16777217.0f};
    // JSON has no number syntax for infinity or NaN, so these need a form of their own in the
    // text.
    e.v4 = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
            std::numeric_limits<float>::quiet_NaN(), 3.14159274f};
    e.q = Quat::fromEuler({10, 20, 30});
    e.color = {0.2f, 0.4f, 0.6f, 0.8f};
    e.numbers = {1.5f, -2.25f, 1e10f};
    // The second point has an empty inner list, which must come back empty and not with the
    // numbers of the point before it.
    e.route = {{"gate", {1, 2, 3}, {4, 5}}, {"tower", {0.7f, 0, -1}, {}}};
    e.home = {"home", {9, 8, 7}, {1}};
    e.target = &target;
    e.plain = &plain;
    // This reference goes to a component, not to the object, so the object and its transform need
    // separate ids in the file.
    e.anchor = &other.transform();
    // The null sits in the middle on purpose: dropping it would move the last reference from index
    // 2 to index 1.
    e.group = {&target, nullptr, &other};
}

// Compares the stored bits because EXPECT_EQ would accept 0.0f for -0.0f.
void expectSameBits(float a, float b) {
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a << " vs " << b;
}

TEST_F(SceneFileTest, EveryFieldKindRoundTripsExactly) {
    auto icon = std::make_shared<Icon>("Assets/Art/icon.png");
    MapResolver resolver;
    // The resolver returns this very pointer for the asset path, so the icon that was read can be
    // compared by identity further down.
    resolver.assets[icon->assetPath()] = icon;

    Scene original("Original");
    auto holder = std::make_unique<SceneObject>("Holder");
    auto* e = holder->addComponent<Everything>();
    e->setEnabled(false);
    auto* child = holder->adoptChild(std::make_unique<SceneObject>("Child"));
    child->setActive(false);
    auto later = std::make_unique<SceneObject>("Later", true);
    later->uiRect()->setSizeDelta({300, 40});
    auto* plain = later->addComponent<Plain>();
    plain->speed = 2.5f;
    // A component that refers to itself: its own id must already be resolvable when its fields are
    // filled.
    plain->next = plain;
    // Runs before the objects are adopted, since the moves below leave holder and later empty. The
    // raw pointers stay valid afterwards because the scene then owns the same objects, and
    // original must outlive the comparisons that read through e.
    fillEverything(*e, *later, *plain, *child);
    e->icon = icon;
    original.adopt(std::move(holder));
    original.adopt(std::move(later));

    std::string first = writeSceneText(original);
    Scene copy("Copy");
    ASSERT_TRUE(readSceneText(first, "first.scene", copy, &resolver));
    expectQuiet();
    ASSERT_EQ(copy.rootCount(), 2u);

    SceneObject* h = copy.root(0);
    SceneObject* l = copy.root(1);
    EXPECT_EQ(h->name(), "Holder");
    ASSERT_EQ(h->childCount(), 1u);
    EXPECT_FALSE(h->child(0)->activeSelf());
    ASSERT_NE(l->uiRect(), nullptr);
    EXPECT_EQ(l->uiRect()->sizeDelta(), Vec2(300, 40));
    auto* r = h->getComponent<Everything>();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->enabled());
    EXPECT_TRUE(r->flag);
    EXPECT_EQ(r->i8, e->i8);
    EXPECT_EQ(r->i16, e->i16);
    EXPECT_EQ(r->i32, e->i32);
    EXPECT_EQ(r->i64, e->i64);
    EXPECT_EQ(r->u8, e->u8);
    EXPECT_EQ(r->u16, e->u16);
    EXPECT_EQ(r->u32, e->u32);
    EXPECT_EQ(r->u64, e->u64);
    expectSameBits(r->f, e->f);
    EXPECT_EQ(r->d, e->d);
    EXPECT_EQ(r->text, e->text);
    EXPECT_EQ(r->mood, Mood::Angry);
    expectSameBits(r->v2.x, e->v2.x);
    expectSameBits(r->v2.y, -0.0f);
    EXPECT_EQ(r->v3, e->v3);
    EXPECT_EQ(r->v4.x, e->v4.x);
    EXPECT_EQ(r->v4.y, e->v4.y);
    // NaN is unequal even to itself, so EXPECT_EQ would fail here on a correct read.
    EXPECT_TRUE(std::isnan(r->v4.z));
    EXPECT_EQ(r->v4.w, e->v4.w);
    EXPECT_EQ(r->q, e->q);
    EXPECT_EQ(r->color, e->color);
    EXPECT_EQ(r->numbers, e->numbers);
    EXPECT_EQ(r->route, e->route);
    EXPECT_EQ(r->home, e->home);
    // References point at the read objects, not the originals.
    EXPECT_EQ(r->target.get(), l);
    EXPECT_EQ(r->plain.get(), l->getComponent<Plain>());
    EXPECT_EQ(r->anchor.get(), &h->child(0)->transform());
    ASSERT_EQ(r->group.size(), 3u);
    EXPECT_EQ(r->group[0].get(), l);
    EXPECT_EQ(r->group[1].get(), nullptr);
    EXPECT_EQ(r->group[2].get(), h->child(0));
    EXPECT_EQ(r->icon, icon);
    EXPECT_EQ(l->getComponent<Plain>()->next.get(), l->getComponent<Plain>());

    // The shortest float text is written, and a second write gives the same bytes.
    EXPECT_NE(first.find("0.1,"), std::string::npos) << first;
    // The two scenes have different names, so equal bytes also show that the scene's name is not
    // part of the text. Ids and the order of objects must come out the same as well.
    EXPECT_EQ(writeSceneText(copy), first);
}

// Ids are shared by objects and components: 10 is an object, 11 and 12 are components on it, and
// "Front" uses all three before they are defined. References can therefore be resolved only once
// the ids of the whole file are known.
TEST_F(SceneFileTest, ReferencesResolveForwardAndToComponentsAndDefaultsStay) {
    // The transform is omitted on "Front": it gets a default one. "Back" comes after the
    // fields that refer to it.
    std::string text = sceneText(R"([
      { "id": 1, "name": "Front", "components": [
          { "type": "Everything", "id": 2, "enabled": false,
            "fields": { "target": 10, "plain": 12, "anchor": 11, "group": [10, null, 1] } } ] },
      { "id": 10, "name": "Back", "active": false, "components": [
          { "type": "UIRect", "id": 11, "fields": { "sizeDelta": [50, 60] } },
          { "type": "Plain", "id": 12, "fields": { "next": 12 } } ] }
    ])");
    Scene scene("S");
    ASSERT_TRUE(readSceneText(text, "refs.scene", scene));
    expectQuiet();
    SceneObject* front = scene.root(0);
    SceneObject* back = scene.root(1);
    auto* e = front->getComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(front->transform().localScale(), Vec3(1, 1, 1));
    EXPECT_FALSE(e->enabled());
    EXPECT_FALSE(back->activeSelf());
    EXPECT_EQ(e->target.get(), back);
    EXPECT_EQ(e->plain.get(), back->getComponent<Plain>());
    // The file gives "Back" a UIRect in place of a plain transform, and a field that takes a
    // transform accepts it.
    EXPECT_EQ(e->anchor.get(), back->uiRect());
    ASSERT_EQ(e->group.size(), 3u);
    EXPECT_EQ(e->group[2].get(), front);
    // Fields the file leaves out keep the component's defaults.
    EXPECT_EQ(e->text, "default");
    EXPECT_EQ(e->color, Color::white());
    EXPECT_EQ(back->getComponent<Plain>()->speed, 1.0f);
    EXPECT_EQ(back->uiRect()->sizeDelta(), Vec2(50, 60));
    // Every component hears once that its fields were set, whether the file had any or not.
    EXPECT_EQ(back->getComponent<Plain>()->fieldsChanged, 1);
    // Nothing wakes in a scene that is not loaded.
    EXPECT_FALSE(e->isActiveAndEnabled());
}

// Both spellings must give the same enumerator, so 7 is the number behind Mood::Angry. The first
// pass puts a quoted name into the text and the second a bare number.
TEST_F(SceneFileTest, EnumerationValuesReadByNameOrNumber) {
    for (const char* value : {R"("Angry")", "7"}) {
        SCOPED_TRACE(value);
        std::string text = sceneText(std::string(R"([ { "id": 1, "components": [
            { "type": "Everything", "id": 2, "fields": { "mood": )") +
                                     value + " } } ] } ]");
        Scene scene("S");
        ASSERT_TRUE(readSceneText(text, "mood.scene", scene));
        expectQuiet();
        EXPECT_EQ(scene.root(0)->getComponent<Everything>()->mood, Mood::Angry);
    }
}

// A template is a tree of objects outside any scene. It serves as the source for copies, so
// instantiating must neither wake it nor change it.
TEST_F(SceneFileTest, TemplateStaysAsleepAndItsCopiesRemapReferences) {
    std::string text = templateText(R"([
      { "id": 1, "name": "Tower", "components": [
          { "type": "Transform", "id": 2, "fields": { "localPosition": [1, 2, 3] } },
          { "type": "Probe", "id": 3, "fields": { "other": 5 } } ],
        "children": [ { "id": 4, "name": "Barrel", "components": [
          { "type": "Plain", "id": 5, "fields": { "speed": 7 } } ] } ] }
    ])");
    std::shared_ptr<ObjectTemplate> tower = parseObjectTemplate(text, "Assets/Tower.template");
    ASSERT_NE(tower, nullptr);
    expectQuiet();
    const SceneObject* root = tower->root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->scene(), nullptr);
    EXPECT_EQ(root->getComponent<Probe>()->awakeCount, 0);

    // Two copies are made so that a reference left pointing at the template, or at the other copy,
    // shows up.
    SceneObject* a = tower->instantiate();
    SceneObject* b = tower->instantiate();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name(), "Tower(Clone)");
    EXPECT_EQ(a->transform().localPosition(), Vec3(1, 2, 3));
    Probe* pa = a->getComponent<Probe>();
    Probe* pb = b->getComponent<Probe>();
    EXPECT_EQ(pa->other.get(), a->child(0)->getComponent<Plain>());
    EXPECT_EQ(pb->other.get(), b->child(0)->getComponent<Plain>());
    EXPECT_EQ(pa->awakeCount, 1);
    // The speed 7 is read through the reference while the probe wakes, so references must be
    // remapped and fields set before waking starts.
    EXPECT_EQ(pa->otherSpeedAtAwake, 7.0f);
    EXPECT_EQ(root->getComponent<Probe>()->awakeCount, 0);
    // Remapping the copies must leave the template's own reference on its own child.
    EXPECT_EQ(root->getComponent<Probe>()->other.get(), root->child(0)->getComponent<Plain>());

    // A template written back reads the same.
    EXPECT_EQ(writeTemplateText(*readTemplateText(writeTemplateText(*root), "again")),
              writeTemplateText(*root));
}

// A reference can be saved only if its target is among the written objects, and an asset only if
// it has a path. Otherwise the writer stores null and warns, and the rest is still written.
TEST_F(SceneFileTest, WriterNullsReferencesLeavingTheSavedObjects) {
    SceneObject* outside = SceneObject::create("Outside");
    auto inside = std::make_unique<SceneObject>("Inside");
    auto* e = inside->addComponent<Everything>();
    e->target = outside;
    e->icon = std::make_shared<Icon>(); // made in code: no asset path
    SceneJson json = templateToJson(*inside);
    // Index 1 is the added component; the object's transform comes before it at index 0.
    const SceneJson& fields = json["objects"][0]["components"][1]["fields"];
    EXPECT_TRUE(fields["target"].is_null());
    EXPECT_TRUE(fields["icon"].is_null());
    EXPECT_TRUE(logs.contains(log::Level::Warning,
                              "objects[0].components[1].fields.target: 'Outside' is not among"));
    EXPECT_TRUE(logs.contains(log::Level::Warning, "fields.icon: the asset"));
}

} // namespace
