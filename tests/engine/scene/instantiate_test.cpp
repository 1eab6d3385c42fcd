/*
 * Checks what instantiate carries over from a scene object to its copy and when the copy wakes. A
 * test component records its own awake calls, and its description decides which fields are copied.
 * References to objects inside the copied hierarchy must point into the copy, while those to
 * objects outside stay as they are. Sources are tried both in the scene and as detached templates.
 */
#include "engine/reflect/TypeOf.h"
#include "engine/scene/Instantiate.h"
#include "support/PlayerFixture.h"

using namespace lk;

namespace {

// Stands for a record nested in a list; the copy reaches its fields through the description below.
struct Waypoint {
    LK_RECORD(Waypoint)
    std::string label;
    Vec3 position;
    static void describe(TypeBuilder<Waypoint>& t) {
        t.field("label", &Waypoint::label).field("position", &Waypoint::position);
    }
};

// A component with every kind of field a copy must handle, and a callback that it must not.
class Patrol : public Behaviour {
    LK_CLASS(Patrol, Behaviour)
public:
    float speed = 1;
    std::vector<Waypoint> route;
    Handle<SceneObject> eye;         // a child: remapped in the copy
    Handle<Patrol> partner;          // a component in the hierarchy: remapped
    Handle<SceneObject> home;        // outside the hierarchy: kept
    std::function<void()> onArrived; // not serialized: never copied
    // Left out of the description, so a copy starts again from 0 and a count of 1 means it was
    // woken exactly once itself.
    int awakeCount = 0;
    // Keeps what awake saw, which shows whether the enabled flag had been copied before the copy
    // was woken.
    bool enabledWhenAwake = false;

    void awake() override {
        ++awakeCount;
        enabledWhenAwake = enabled();
    }

    // Only the fields named here are copied; onArrived and the two awake records are absent on
    // purpose of the tests below.
    static void describe(TypeBuilder<Patrol>& t) {
        t.field("speed", &Patrol::speed)
            .field("route", &Patrol::route)
            .field("eye", &Patrol::eye)
            .field("partner", &Patrol::partner)
            .field("home", &Patrol::home);
    }
};

class InstantiateTest : public lk::test::PlayerTest {};

TEST_F(InstantiateTest, CopiesFieldsRemapsInnerReferencesAndDropsCallbacks) {
    SceneObject* home = SceneObject::create("Home");
    SceneObject* guard = SceneObject::create("Guard");
    guard->transform().setLocalPosition({1, 2, 3});
    SceneObject* eye = SceneObject::create("Eye");
    eye->setParent(guard);
    // Done before the Patrol is added, so that one never wakes; the copied child is inactive too
    // and must stay asleep as well.
    eye->setActive(false);
    auto* p = guard->addComponent<Patrol>();
    auto* p2 = eye->addComponent<Patrol>();
    p->speed = 4.5f;
    p->route = {{"gate", {1, 0, 0}}, {"tower", {0, 5, 0}}};
    p->eye = eye;
    p->partner = p2;
    p->home = home;
    // Set to something, so that an empty callback in the copy shows it was left behind.
    p->onArrived = [] {};

    SceneObject* copy = instantiate(*guard);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Guard(Clone)");
    ASSERT_EQ(copy->childCount(), 1u);
    SceneObject* copyEye = copy->child(0);
    EXPECT_EQ(copyEye->name(), "Eye") << "only the root is renamed";
    EXPECT_FALSE(copyEye->activeSelf());
    EXPECT_EQ(copy->transform().localPosition(), (Vec3{1, 2, 3}));

    auto* cp = copy->getComponent<Patrol>();
    ASSERT_NE(cp, nullptr);
    EXPECT_NE(cp, p);
    EXPECT_EQ(cp->speed, 4.5f);
    ASSERT_EQ(cp->route.size(), 2u);
    EXPECT_EQ(cp->route[1].label, "tower");
    EXPECT_EQ(cp->route[1].position, (Vec3{0, 5, 0}));
    // Compared with the copy's own child: keeping the old pointer would make the copy act on the
    // original's eye.
    EXPECT_EQ(cp->eye.get(), copyEye);
    EXPECT_EQ(cp->partner.get(), copyEye->getComponent<Patrol>());
    EXPECT_EQ(cp->home.get(), home);
    EXPECT_FALSE(cp->onArrived);

    EXPECT_EQ(cp->awakeCount, 1) << "woken inside the copy call";
    EXPECT_TRUE(cp->isActiveAndEnabled());
    EXPECT_EQ(copyEye->getComponent<Patrol>()->awakeCount, 0) << "inactive child stays asleep";

    // The original is untouched by the copy.
    EXPECT_EQ(p->eye.get(), eye);
    EXPECT_EQ(p->partner.get(), p2);
}

TEST_F(InstantiateTest, CopyKeepsEnabledFlagAndLandsUnderParent) {
    SceneObject* src = SceneObject::create("Src");
    auto* patrol = src->addComponent<Patrol>();
    // By now the original is awake and saw itself enabled; the copy has to be disabled before its
    // own awake.
    patrol->setEnabled(false);
    SceneObject* parent = SceneObject::create("Parent");

    // Given a component, instantiate copies the object it sits on and returns the matching
    // component of the copy.
    Patrol* copied = instantiate(*patrol, parent);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->sceneObject()->parent(), parent);
    EXPECT_FALSE(copied->enabled());
    // Needed for the next line to mean anything, since enabledWhenAwake also starts out false.
    EXPECT_EQ(copied->awakeCount, 1);
    EXPECT_FALSE(copied->enabledWhenAwake);
    EXPECT_FALSE(copied->isActiveAndEnabled());
}

TEST_F(InstantiateTest, DetachedTemplatesNeverWakeAndCopiesOfThemDo) {
    // Built directly and owned by this test, not made through SceneObject::create, so it is not
    // part of the scene.
    auto templ = std::make_unique<SceneObject>("Tower");
    auto* patrol = templ->addComponent<Patrol>();
    patrol->speed = 2;
    EXPECT_EQ(patrol->awakeCount, 0);
    EXPECT_FALSE(templ->activeInHierarchy());
    // Running frames must not wake the template later either.
    frames(2);
    EXPECT_EQ(patrol->awakeCount, 0);

    SceneObject* a = instantiate(*templ, Vec3{5, 0, 0}, Quat::identity());
    SceneObject* b = instantiate(*templ);
    EXPECT_EQ(a->transform().position(), (Vec3{5, 0, 0}));
    EXPECT_EQ(a->getComponent<Patrol>()->awakeCount, 1);
    EXPECT_EQ(b->getComponent<Patrol>()->speed, 2);
    // Two copies were made and woken, and the template itself still has not been.
    EXPECT_EQ(patrol->awakeCount, 0);
}

} // namespace
