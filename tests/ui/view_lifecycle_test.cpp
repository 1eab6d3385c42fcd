// UIMgr open, close, reopen and destroy of synchronously loaded views, what their controllers
// receive, and the failures of an open call.

#include "support/ViewFixture.h"

#include <stdexcept>

namespace lumenkite::test {
namespace {

// ViewA goes through the normal sequence, and the failure tests each take one piece away: the
// configuration, the controller, the template or the view component on it.
class ViewLifecycleTest : public ViewTest {
protected:
    ViewLifecycleTest() {
        configureAuto<ViewA>();
        configureAuto<ViewB>();
    }
};

TEST_F(ViewLifecycleTest, OpenCloseReopenAndDestroy) {
    EXPECT_FALSE(views().CheckViewExit<ViewA>());
    EXPECT_EQ(views().GetViewObj<ViewA>(), nullptr);

    views().OpenView<ViewA>(7);
    // The reference stays good through close and reopen because the record is kept. CloseView with
    // destroy removes the record, so item is not used after that.
    ViewItem& item = record<ViewA>();
    EXPECT_EQ(item.mId, "ViewA");
    EXPECT_EQ(item.mState, ViewState::Open);
    lk::SceneObject* obj = views().GetViewObj<ViewA>();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->parent(), views().mViewRoot->sceneObject()) << "placed under the view root";
    EXPECT_EQ(obj->transform().localPosition(), (lk::Vec3{0, 0, 0}));
    EXPECT_EQ(obj->transform().localScale(), (lk::Vec3{1, 1, 1}));
    UIView* view = obj->getComponent<UIView>();
    EXPECT_EQ(item.mView.get(), view);
    // View and controller point at each other, and the record refers to both; all three links are
    // checked.
    EXPECT_EQ(view->mViewModel, item.mViewModel.get());
    EXPECT_EQ(item.mViewModel->mView.get(), view);
    // Kept to show after the reopen that the record still holds this same controller.
    ViewController* controller = item.mViewModel.get();

    views().CloseView<ViewA>();
    EXPECT_EQ(item.mState, ViewState::Close);
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_TRUE(views().CheckViewExit<ViewA>()) << "a closed view keeps its record";

    views().OpenView<ViewA>(8);
    EXPECT_EQ(item.mState, ViewState::Open);
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_EQ(record<ViewA>().mViewModel.get(), controller) << "one controller per record";
    EXPECT_EQ(loader->instantiated.size(), 1u) << "reopening reuses the instance";

    // The plain pointer cannot tell that its object is gone, so a handle is taken before the
    // destroy.
    lk::Handle<lk::SceneObject> instance(obj);
    views().CloseView<ViewA>(true);
    EXPECT_FALSE(views().CheckViewExit<ViewA>());
    EXPECT_EQ(views().GetViewObj<ViewA>(), nullptr);
    ASSERT_EQ(loader->destroyed.size(), 1u) << "destroyed through the resource manager";
    EXPECT_EQ(loader->destroyed[0], instance);
    player.step();
    EXPECT_FALSE(instance);

    // Init comes once per instance and not again on reopening. Destroying an open view writes
    // Destroy without a Close before it.
    EXPECT_EQ(journal, (std::vector<std::string>{"ViewA.Init", "ViewA.Open 7", "ViewA.Close",
                                                 "ViewA.Open 8", "ViewA.Destroy"}));
}

// The new parameter only goes into the record: 2 is stored but the controller is not called with
// it. After a close, the next open passes its own parameter, 3.
TEST_F(ViewLifecycleTest, OpeningAnOpenViewOnlyReplacesItsParameter) {
    views().OpenView<ViewA>(1);
    views().OpenView<ViewA>(2);
    EXPECT_EQ(record<ViewA>().mParam.asInteger(), 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"ViewA.Init", "ViewA.Open 1"}));
    views().CloseView<ViewA>();
    views().OpenView<ViewA>(3);
    EXPECT_EQ(journal.back(), "ViewA.Open 3");
    EXPECT_EQ(loader->instantiated.size(), 1u);
}

TEST_F(ViewLifecycleTest, WithoutAViewRootViewsGoToTheTopOfTheScene) {
    // With no root to attach to, the view object is left without a parent.
    views().mViewRoot = nullptr;
    views().OpenView<ViewA>();
    EXPECT_EQ(views().GetViewObj<ViewA>()->parent(), nullptr);
}

// A missing configuration is logged and OpenView returns normally; no record is stored and the
// back-end is not asked.
TEST_F(ViewLifecycleTest, AnUnconfiguredViewIsReportedAndStoresNothing) {
    views().mViewConfigDic.erase("ViewB");
    views().OpenView<ViewB>();
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "the view config not found :ViewB"));
    EXPECT_FALSE(views().CheckViewExit<ViewB>());
    EXPECT_TRUE(loader->instantiated.empty());
}

// The exception for a missing template is swallowed without an error in the log. The record stays
// in state None, so each further open asks the back-end again.
TEST_F(ViewLifecycleTest, AMissingTemplateLeavesTheRecordWithoutAViewAndIsTriedAgain) {
    loader->templates.erase(pathOf<ViewA>());
    views().OpenView<ViewA>();
    EXPECT_EQ(record<ViewA>().mState, ViewState::None);
    EXPECT_EQ(views().GetViewObj<ViewA>(), nullptr);
    EXPECT_EQ(logs.count(lk::log::Level::Error), 0u) << logs.dump();

    // The controller still receives Close, which is why the journal below starts with it, before
    // any Init.
    views().CloseView<ViewA>(); // nothing to deactivate
    views().OpenView<ViewA>();
    // Failed attempts count here, because the back-end notes the path before it looks for a
    // template.
    EXPECT_EQ(loader->instantiated.size(), 2u);
    configureAuto<ViewA>(); // the template appears
    views().OpenView<ViewA>(4);
    EXPECT_EQ(record<ViewA>().mState, ViewState::Open);
    EXPECT_EQ(journal, (std::vector<std::string>{"ViewA.Close", "ViewA.Init", "ViewA.Open 4"}));
}

// The template gives an object without a UIView. The open destroys that object and throws, but the
// record made before the load remains, in state None.
TEST_F(ViewLifecycleTest, ATemplateWithoutAViewFailsTheOpen) {
    loader->templates[pathOf<ViewA>()] = [](lk::SceneObject&) {};
    EXPECT_THROW(views().OpenView<ViewA>(), std::invalid_argument);
    ASSERT_EQ(loader->destroyed.size(), 1u) << "the useless instance is not left behind";
    EXPECT_EQ(record<ViewA>().mState, ViewState::None);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ViewLifecycleTest, AConfigurationWithoutAControllerFailsBeforeStoringARecord) {
    // A default ViewControllerType names no controller. This is found before the record is stored,
    // so unlike a bad template it leaves nothing behind.
    views().mViewConfigDic["ViewB"] =
        ViewConfig(pathOf<ViewB>(), ViewControllerType(), DepthGrowth::Auto, 0, false);
    EXPECT_THROW(views().OpenView<ViewB>(), std::invalid_argument);
    EXPECT_FALSE(views().CheckViewExit<ViewB>());
}

TEST_F(ViewLifecycleTest, CloseAllViewDestroysEveryViewWithARoot) {
    loader->templates.erase(pathOf<ViewB>());
    views().OpenView<ViewA>();
    views().OpenView<ViewB>(); // no template: a record without a root
    views().CloseAllView();
    EXPECT_TRUE(views().mViewDic.empty());
    // Only ViewA had an object to destroy. The record of ViewB is dropped as well, but its
    // controller receives no Destroy.
    EXPECT_EQ(loader->destroyed.size(), 1u);
    EXPECT_EQ(journal, (std::vector<std::string>{"ViewA.Init", "ViewA.Open", "ViewA.Destroy"}));
}

TEST_F(ViewLifecycleTest, InitTakesTheEmptyConfigurationTable) {
    EXPECT_TRUE(views().IsInited());
    // The fixture has called Init() already; this second call throws away the entries the
    // constructor configured.
    views().Init();
    EXPECT_TRUE(views().mViewConfigDic.empty()) << "no view is configured in the system";
    views().OpenView<ViewA>();
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "the view config not found :ViewA"));
}

} // namespace
} // namespace lumenkite::test
