/*
 * Checks how GameObjectIndex turns the entries of mIndexList into a lookup from slash-separated
 * paths to objects. Tests fill the template's list with list() and then call copy(); the list has
 * to be filled first, because the copy builds its index while waking. Tests that change the copy's
 * own list or name afterwards call BuildIndex themselves before they look anything up again.
 */
#include "components/GameObjectIndex.h"
#include "engine/scene/Instantiate.h"
#include "support/ComponentFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace lumenkite::test {
namespace {

// A detached template Panel / Bottom / {Btn, Label}; copies of it are indexed when they wake.
class GameObjectIndexTest : public ComponentTest {
protected:
    GameObjectIndexTest() {
        panel = std::make_unique<lk::SceneObject>("Panel");
        bottom = child(*panel, "Bottom");
        btn = child(*bottom, "Btn");
        label = child(*bottom, "Label");
        index = panel->addComponent<GameObjectIndex>();
    }

    static lk::SceneObject* child(lk::SceneObject& parent, const char* name) {
        return parent.adoptChild(std::make_unique<lk::SceneObject>(name));
    }
    // The entries point at the template's transforms, yet the tests expect hits inside the copy,
    // so they rely on instantiation redirecting them to the copied objects.
    void list(std::vector<lk::SceneObject*> objects) {
        index->mIndexList.clear();
        for (lk::SceneObject* o : objects) {
            index->mIndexList.emplace_back(&o->transform());
        }
    }
    // The copy's index (woken, so built).
    GameObjectIndex& copy() {
        lk::SceneObject* instance = lk::instantiate(*panel);
        return *instance->getComponent<GameObjectIndex>();
    }

    // Owns the whole template tree. The raw pointers below point into it and are valid only as
    // long as it lives.
    std::unique_ptr<lk::SceneObject> panel;
    lk::SceneObject* bottom = nullptr;
    lk::SceneObject* btn = nullptr;
    lk::SceneObject* label = nullptr;
    GameObjectIndex* index = nullptr;
};

TEST_F(GameObjectIndexTest, IndexesACopyByPathsWithoutTheCloneSuffix) {
    list({btn, panel.get(), label});
    GameObjectIndex& found = copy();
    lk::SceneObject* instance = found.sceneObject();
    EXPECT_EQ(instance->name(), "Panel");
    EXPECT_EQ(found.mIndexDic.size(), 3u);

    // The expected value has three forms: null means Find must miss, an empty string means the
    // copy's root, and other text goes to findChild, whose path leaves out the root. So
    // "Panel/Bottom/Btn" pairs with "Bottom/Btn".
    struct Case {
        const char* path;
        const char* expected; // path of the object found below the copy, or null
    };
    const Case cases[] = {
        {"Panel/Bottom/Btn", "Bottom/Btn"},
        {"Panel/Bottom/Label", "Bottom/Label"},
        {"Panel", ""},
        {"Panel/Bottom", nullptr}, // not listed
        {"Panel(Clone)/Bottom/Btn", nullptr},
        {"Bottom/Btn", nullptr},
        {"Panel/Bottom/Btn/", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        lk::SceneObject* hit = found.Find(c.path);
        if (c.expected == nullptr) {
            EXPECT_EQ(hit, nullptr);
        } else if (*c.expected == '\0') {
            EXPECT_EQ(hit, instance);
        } else {
            EXPECT_EQ(hit, instance->findChild(c.expected));
        }
    }
}

TEST_F(GameObjectIndexTest, EveryCloneSuffixIsRemoved) {
    list({btn});
    // Removing a single suffix would leave "Panel(Clone)" as the root's name, and the lookup below
    // would miss.
    panel->setName("Panel(Clone)");
    GameObjectIndex& found = copy(); // "Panel(Clone)(Clone)"
    EXPECT_EQ(found.sceneObject()->name(), "Panel");
    EXPECT_NE(found.Find("Panel/Bottom/Btn"), nullptr);
}

TEST_F(GameObjectIndexTest, TheLaterOfTwoEqualPathsWins) {
    // The twin becomes the third child of Bottom, after Btn and Label, so it is child(2) in the
    // copy while the first Btn is child(0).
    lk::SceneObject* twin = child(*bottom, "Btn");
    list({btn, twin});
    GameObjectIndex& found = copy();
    lk::SceneObject* copiedBottom = found.sceneObject()->findChild("Bottom");
    EXPECT_EQ(found.mIndexDic.size(), 1u);
    EXPECT_EQ(found.Find("Panel/Bottom/Btn"), copiedBottom->child(2));

    // With the entries swapped the first Btn is listed last and wins, which shows that list order
    // decides and not sibling order.
    std::swap(found.mIndexList[0], found.mIndexList[1]);
    found.BuildIndex();
    EXPECT_EQ(found.Find("Panel/Bottom/Btn"), copiedBottom->child(0));
}

TEST_F(GameObjectIndexTest, RebuildingStartsFromAnEmptyIndex) {
    list({btn, label});
    GameObjectIndex& found = copy();
    // Only the Btn entry is left. A build that merely added to the old index would still find
    // Label.
    found.mIndexList.resize(1);
    found.BuildIndex();
    EXPECT_NE(found.Find("Panel/Bottom/Btn"), nullptr);
    EXPECT_EQ(found.Find("Panel/Bottom/Label"), nullptr);
}

TEST_F(GameObjectIndexTest, AnEmptyListStillRenamesOnlyNoListAtAllKeepsTheName) {
    GameObjectIndex& found = copy();
    EXPECT_TRUE(found.mIndexDic.empty());
    EXPECT_EQ(found.sceneObject()->name(), "Panel") << "an empty list";

    // The first build has already stripped the suffix, so it is put back to show whether the next
    // build touches the name.
    found.sceneObject()->setName("Panel(Clone)");
    found.mIndexListIsNil = true; // what a script's nil makes
    found.BuildIndex();
    EXPECT_TRUE(found.mIndexDic.empty());
    EXPECT_EQ(found.sceneObject()->name(), "Panel(Clone)") << "no list";
}

TEST_F(GameObjectIndexTest, EntriesOutsideTheObjectOrMissingAreReportedAndLeftOut) {
    lk::SceneObject* stranger = lk::SceneObject::create("Stranger");
    lk::SceneObject* gone = lk::SceneObject::create("Gone");
    list({btn});
    GameObjectIndex& found = copy();
    // These become entries 1 and 2 behind Btn. Destroying the second object before the build
    // leaves entry 2 referring to nothing, and the warning counts entries from zero.
    found.mIndexList.emplace_back(&stranger->transform());
    found.mIndexList.emplace_back(&gone->transform());
    lk::destroyImmediate(gone);
    found.BuildIndex();

    EXPECT_EQ(found.mIndexDic.size(), 1u);
    EXPECT_NE(found.Find("Panel/Bottom/Btn"), nullptr);
    EXPECT_EQ(found.Find("Stranger"), nullptr);
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "'Stranger' is not under this object"))
        << logs.dump();
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "entry 2 of mIndexList is missing"))
        << logs.dump();
}

} // namespace
} // namespace lumenkite::test
