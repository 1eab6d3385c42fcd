// Bad scene and template files: each problem gives one message naming the file and the place,
// and everything else in the file still loads.

#include "engine/serialize/SceneFileReader.h"
#include "serialize/SampleComponents.h"
#include "support/PlayerFixture.h"

#include <functional>

using namespace lk;
using namespace lk::test;

namespace {

// Two objects; every case below breaks one thing in this text.
const std::string kGood = R"([
  { "id": 1, "name": "A", "components": [
      { "type": "Transform", "id": 2, "fields": { "localPosition": [1, 2, 3] } },
      { "type": "Plain", "id": 3, "fields": { "speed": 5, "next": 3 } },
      { "type": "Everything", "id": 4, "enabled": false,
        "fields": { "i8": 1, "f": 2, "v3": [1, 2, 3], "target": 10, "plain": 3,
                    "route": [ { "label": "x" }, { "position": [1, 2, 3] } ] } } ] },
  { "id": 10, "name": "B", "components": [ { "type": "Plain", "id": 11, "fields": { "speed": 6 } } ] }
])";

// One edit of the good text together with the message it must cause. An array of these keeps each
// case down to what it changes.
struct BadCase {
    const char* name;
    // Just the first occurrence is replaced, so the phrase must be long enough to hit the right
    // place. The quote that opens "position" keeps that case from matching "localPosition".
    const char* from; // replaced in kGood
    const char* to;
    log::Level level;
    const char* message;
    // What the case leaves behind, beyond the untouched rest of the file.
    std::function<void(SceneObject& a, Everything& e)> check;
};

// The checks rely on the initial values of the sample components. A rejected value leaves its
// field untouched, so i8 stays 0 when given 300, and enabled stays true when given a number. A
// list is dropped as a whole if one element is bad, whereas an unknown key costs nothing but the
// warning.
const BadCase kCases[] = {
    {"unknown component type", R"("type": "Plain", "id": 3)", R"("type": "Nope", "id": 3)",
     log::Level::Error, "objects[0].components[1].type: unknown component type 'Nope'; left out",
     [](SceneObject& a, Everything& e) {
         // The component is left out entirely and not replaced by an empty one.
         EXPECT_EQ(a.getComponent<Plain>(), nullptr);
         // References to the left-out component read as none.
         EXPECT_EQ(e.plain.get(), nullptr);
     }},
    {"reference to a missing id", R"("target": 10)", R"("target": 99)", log::Level::Error,
     "objects[0].components[2].fields.target: refers to id 99, which is not in this file",
     [](SceneObject&, Everything& e) {
         EXPECT_EQ(e.target.get(), nullptr);
         // The field before the bad reference in the same component is still read.
         EXPECT_EQ(e.i8, 1);
     }},
    {"reference to the wrong class", R"("plain": 3)", R"("plain": 1)", log::Level::Error,
     "fields.plain: refers to id 1, a SceneObject, but needs a Plain",
     [](SceneObject&, Everything& e) { EXPECT_EQ(e.plain.get(), nullptr); }},
    {"field of the wrong JSON type", R"("speed": 5)", R"("speed": "fast")", log::Level::Error,
     "objects[0].components[1].fields.speed: expected a number, found a string",
     [](SceneObject& a, Everything&) {
         // Speed keeps its initial value of 1, and not 5 or 0.
         EXPECT_EQ(a.getComponent<Plain>()->speed, 1.0f);
         // The next field of the same component is still read. It holds id 3, the component's own
         // id, so it points back at itself.
         EXPECT_EQ(a.getComponent<Plain>()->next.get(), a.getComponent<Plain>());
     }},
    {"duplicate id", R"("type": "Plain", "id": 11)", R"("type": "Plain", "id": 3)",
     log::Level::Error,
     "objects[1].components[0].id: duplicate id 3 (first used at objects[0].components[1])",
     [](SceneObject& a, Everything& e) { EXPECT_EQ(e.plain.get(), a.getComponent<Plain>()); }},
    {"vector of the wrong length", R"("v3": [1, 2, 3])", R"("v3": [1, 2])", log::Level::Error,
     "fields.v3: expected an array of 3 numbers, found an array of 2",
     [](SceneObject&, Everything& e) { EXPECT_EQ(e.v3, Vec3()); }},
    {"integer out of range", R"("i8": 1)", R"("i8": 300)", log::Level::Error,
     "fields.i8: 300 is out of range for int8",
     [](SceneObject&, Everything& e) { EXPECT_EQ(e.i8, 0); }},
    {"bad value deep in a list keeps the whole list", R"("position": [1, 2, 3])",
     R"("position": [1, "2", 3])", log::Level::Error,
     "fields.route[1].position[1]: expected a number, found a string",
     [](SceneObject&, Everything& e) { EXPECT_TRUE(e.route.empty()); }},
    {"transform after the first component", R"("type": "Plain", "id": 3)",
     R"("type": "UIRect", "id": 3)", log::Level::Error,
     "objects[0].components[1].type: 'UIRect' can only be the first component",
     [](SceneObject& a, Everything&) { EXPECT_EQ(a.uiRect(), nullptr); }},
    {"object that is not an object", R"("name": "A", )", R"("name": 5, )", log::Level::Error,
     "objects[0].name: expected a string, found an integer",
     [](SceneObject& a, Everything&) { EXPECT_EQ(a.name(), "SceneObject"); }},
    {"enabled that is not a boolean", R"("enabled": false)", R"("enabled": 0)", log::Level::Error,
     "objects[0].components[2].enabled: expected a boolean",
     [](SceneObject&, Everything& e) { EXPECT_TRUE(e.enabled()); }},
    {"unknown field", R"("f": 2)", R"("f": 2, "speeed": 3)", log::Level::Warning,
     "objects[0].components[2].fields.speeed: Everything has no field 'speeed'",
     [](SceneObject&, Everything& e) { EXPECT_EQ(e.f, 2.0f); }},
    {"unknown key of a record", R"({ "label": "x" })", R"({ "label": "x", "z": 1 })",
     log::Level::Warning, "fields.route[0].z: Waypoint has no field 'z'",
     [](SceneObject&, Everything& e) { ASSERT_EQ(e.route.size(), 2u); }},
    {"enumeration value by an unknown name", R"("f": 2)", R"("f": 2, "mood": "Sad")",
     log::Level::Error, "fields.mood: \"Sad\" is not a value of Mood (Calm, Angry)",
     [](SceneObject&, Everything& e) { EXPECT_EQ(e.mood, Mood::Calm); }},
    {"asset reference without a resolver", R"("f": 2)", R"("f": 2, "icon": "Assets/a.png")",
     log::Level::Warning, "fields.icon: no asset resolver: asset 'Assets/a.png' reads as absent",
     [](SceneObject&, Everything& e) { EXPECT_EQ(e.icon, nullptr); }},
};

class SceneFileErrorsTest : public PlayerTest {
protected:
    // The reader finds component types by name in the registry, so they have to be there before
    // the first read.
    SceneFileErrorsTest() { registerSampleComponents(); }
};

TEST_F(SceneFileErrorsTest, EachProblemIsReportedOnceAndTheRestLoads) {
    for (const BadCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Starts from a fresh copy, so the edit of one case does not carry over into the next.
        std::string objects = kGood;
        std::size_t at = objects.find(c.from);
        // Fails if the phrase is no longer in the text, for example after kGood has been edited.
        // Without it the replace would throw. A failed ASSERT here ends the whole test, so later
        // cases are not run.
        ASSERT_NE(at, std::string::npos);
        objects.replace(at, std::string_view(c.from).size(), c.to);
        // The message counts below are per case and need an empty log.
        logs.clear();

        Scene scene("S");
        // A problem in a single field or component does not make the read fail. It returns true
        // and reports through the log.
        ASSERT_TRUE(readSceneText(sceneText(objects), "bad.scene", scene));
        // One message of the case's level; a left-out component may add a warning for each
        // reference to it.
        EXPECT_EQ(logs.count(c.level), 1u) << logs.dump();
        // For a warning the absence of errors is checked too. The reverse is not, because an error
        // about a component can bring warnings with it.
        if (c.level == log::Level::Warning) {
            EXPECT_EQ(logs.count(log::Level::Error), 0u) << logs.dump();
        }
        // The file name is checked apart from the place, since many of the expected messages start
        // in the middle of the path.
        EXPECT_TRUE(logs.contains(c.level, "bad.scene: ")) << logs.dump();
        EXPECT_TRUE(logs.contains(c.level, c.message)) << logs.dump();

        // The untouched rest.
        ASSERT_EQ(scene.rootCount(), 2u);
        SceneObject& a = *scene.root(0);
        SceneObject& b = *scene.root(1);
        EXPECT_EQ(a.transform().localPosition(), Vec3(1, 2, 3));
        ASSERT_NE(b.getComponent<Plain>(), nullptr);
        // Also holds in the duplicate id case, where this very component is the one whose id is
        // refused. It is still loaded with its own speed of 6.
        EXPECT_EQ(b.getComponent<Plain>()->speed, 6.0f);
        auto* e = a.getComponent<Everything>();
        // The checks receive a reference, so the component must exist. No case may therefore
        // remove Everything itself.
        ASSERT_NE(e, nullptr);
        c.check(a, *e);
    }
}

struct FatalCase {
    const char* name;
    // Owns its text, because one of the cases builds it at run time with templateText.
    std::string text;
    const char* message;
};

TEST_F(SceneFileErrorsTest, FilesThatCannotBeReadAtAllSayWhy) {
    // Byte positions count from 1 and point just past the end when the text stops early. The first
    // text has 66 characters, which gives 67, and the empty one gives 1.
    const FatalCase cases[] = {
        {"malformed JSON", R"({"format": "lumenkite-scene", "version": 1, "objects": [ {"id": 1,)",
         "broken.scene: malformed JSON at byte 67"},
        {"wrong format", templateText("[]"),
         R"(broken.scene: "format" is "lumenkite-template", expected "lumenkite-scene")"},
        {"newer version", R"({"format": "lumenkite-scene", "version": 2, "objects": []})",
         "broken.scene: version 2 is not supported (this reader reads 1)"},
        {"no objects", R"({"format": "lumenkite-scene", "version": 1})",
         R"(broken.scene: "objects" must be an array)"},
        {"not an object", "[1, 2]", "broken.scene: the file must hold a JSON object"},
        {"empty", "", "broken.scene: malformed JSON at byte 1"},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        Scene scene("S");
        EXPECT_FALSE(readSceneText(c.text, "broken.scene", scene));
        // A file rejected as a whole leaves the scene as it was, with no half-read objects in it.
        EXPECT_EQ(scene.rootCount(), 0u);
        // One error in total: the reader stops at the first fatal problem and does not go on to
        // complain about what follows from it.
        EXPECT_EQ(logs.count(log::Level::Error), 1u) << logs.dump();
        EXPECT_TRUE(logs.contains(log::Level::Error, c.message)) << logs.dump();
    }
}

TEST_F(SceneFileErrorsTest, TemplateWithSeveralRootsKeepsTheFirst) {
    // The root is returned to the caller, who owns it. No scene is involved, unlike in the scene
    // reader.
    std::unique_ptr<SceneObject> root = readTemplateText(
        templateText(R"([ { "name": "First" }, { "name": "Second" } ])"), "two.template");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "First");
    // The surplus root is an error, but the template is still usable through its first root.
    EXPECT_EQ(logs.count(log::Level::Error), 1u) << logs.dump();
    EXPECT_TRUE(logs.contains(log::Level::Error,
                              "two.template: objects: a template has exactly one root object"));
    // Without any root there is nothing to return, so the result is null.
    EXPECT_EQ(readTemplateText(templateText("[]"), "none.template"), nullptr);
}

} // namespace
