// Views with Lua controllers: UIMgr.Config names a template and the script functions that stand
// for the view's controller; UIMgr opens and closes the view as it does any other.

#include "engine/serialize/ObjectTemplate.h"
#include "support/ScriptUiFixture.h"
#include "ui/UIMgr.h"

#include <gtest/gtest.h>

namespace lumenkite::test {
namespace {

// Neither object gives a position, and the click in the first test lands on Ok at the screen's
// centre (400, 300), so a position set here would move the button from under it.
constexpr const char* kViewTemplate = R"({
  "format": "lumenkite-template", "version": 1,
  "objects": [ { "id": 1, "name": "Card",
    "components": [ { "type": "UIRect", "id": 2, "fields": { "sizeDelta": [200, 100] } },
                    { "type": "UIView", "id": 3 } ],
    "children": [ { "id": 4, "name": "Ok",
      "components": [ { "type": "UIRect", "id": 5, "fields": { "sizeDelta": [100, 40] } },
                      { "type": "Image", "id": 6 }, { "type": "Button", "id": 7 } ] } ] } ]
})";

class LuaViewsTest : public ScriptUiTest {
protected:
    // The base fixtures reset MsgMgr, ResMgr and LuaMgr but not UIMgr, so views and configs left
    // by an earlier test in the same process are cleared here.
    LuaViewsTest() {
        UIMgr::Instance()->CloseAllView();
        UIMgr::Instance()->mViewConfigDic.clear();
        backEnd->assets["Assets/UI/Card.template"] =
            lk::parseObjectTemplate(kViewTemplate, "Assets/UI/Card.template");
        // The entry script is empty: the host only has to be initialised so that run() has an
        // environment for each test's own chunk.
        host("");
    }
    // This body runs before ~ScriptTest disposes the script host, so views with Lua controllers
    // are closed while their functions can still be called.
    ~LuaViewsTest() override {
        UIMgr::Instance()->CloseAllView();
        UIMgr::Instance()->mViewConfigDic.clear();
    }
};

// Each controller function appends to the global `calls`, so one string comparison checks which
// functions ran, how often and in what order. The button's listener closes the view from inside
// its own click, which puts 'ok;' before 'close;'.
TEST_F(LuaViewsTest, ScriptControllersHearInitOpenAndCloseAndTheViewsButtons) {
    ASSERT_NE(backEnd->assets["Assets/UI/Card.template"], nullptr);
    ASSERT_EQ(run(R"(
        calls = ''
        UIMgr.Init(lk.SceneObject.Find('Canvas'))
        UIMgr.Config('CardView', 'Assets/UI/Card.template', false,
            function(view)
                calls = calls .. 'init ' .. view.name .. ';'
                view:FindChild('Ok'):GetComponent('Button').onClick:AddListener(function()
                    calls = calls .. 'ok;'
                    UIMgr.CloseView('CardView')
                end)
            end,
            function(view, param) calls = calls .. 'open ' .. tostring(param) .. ';' end,
            function(view) calls = calls .. 'close;' end)
        UIMgr.OpenView('CardView', 7)
    )"),
              "");
    EXPECT_EQ(global("calls"), "init Card(Clone);open 7;");
    lk::SceneObject* card = UIMgr::Instance()->GetViewObj("CardView");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->parent(), canvas->sceneObject()) << "views go under the root given to Init";

    clickAt({400, 300}); // the Ok button at the screen's centre
    EXPECT_EQ(global("calls"), "init Card(Clone);open 7;ok;close;");
    // Closing only deactivates the object, which is why the pointer taken before the click can
    // still be used here and after the reopening.
    EXPECT_FALSE(card->activeSelf());

    ASSERT_EQ(run("UIMgr.OpenView('CardView', 'again')"), "");
    EXPECT_EQ(global("calls"), "init Card(Clone);open 7;ok;close;open again;")
        << "a closed view opens again with the same instance, without a second init";
    EXPECT_TRUE(card->activeSelf());
}

// This view is configured without controller functions and still opens. OpenView on an unknown
// name raises no Lua error, since run() returns an empty string; the failure shows only in the
// log.
TEST_F(LuaViewsTest, InitStartsAgainFromNoViewsAndUnknownViewsAreReported) {
    ASSERT_EQ(run(R"(
        UIMgr.Init(nil)
        UIMgr.Config('CardView', 'Assets/UI/Card.template', true)
        UIMgr.OpenView('CardView')
        shown = UIMgr.CheckViewExit('CardView')
        UIMgr.Init(nil)
        kept = UIMgr.CheckViewExit('CardView')
        UIMgr.OpenView('NoSuchView')
    )"),
              "");
    EXPECT_EQ(global("shown"), "true");
    EXPECT_EQ(global("kept"), "false");
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "the view config not found :NoSuchView"))
        << logs.dump();
}

} // namespace
} // namespace lumenkite::test
