// UIMgr asynchronous loads: the holder, adoption on arrival, and deliveries that come after the
// view was closed or that bring nothing.

#include "support/ViewFixture.h"

#include <algorithm>

namespace lumenkite::test {
namespace {

// CoverA hides other views and ViewA does not. With ViewA open below, its mRestrict shows the
// moment at which the loading cover takes effect.
class ViewAsyncTest : public ViewTest {
protected:
    ViewAsyncTest() {
        configureAuto<ViewA>();
        configureAuto<CoverA>(true);
    }
};

// Follows one load from the request to the arrival. The record and its holder exist at once, while
// hiding, the depth call and the controller's Init and Open wait for the instance.
TEST_F(ViewAsyncTest, AViewLoadsIntoAHolderAndShowsWhenItArrives) {
    views().OpenView<ViewA>(); // 10
    views().OpenView<CoverA>(5, true);
    ViewItem& item = record<CoverA>();
    EXPECT_EQ(item.mState, ViewState::Loading);
    lk::SceneObject* holder = views().GetViewObj<CoverA>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->childCount(), 0u);
    EXPECT_EQ(holder->parent(), views().mViewRoot->sceneObject());
    EXPECT_EQ(views().mAsynLoadDic.count("CoverA"), 1u);
    EXPECT_EQ(record<ViewA>().mRestrict, 0) << "nothing is hidden before the view arrives";

    // The second open stores 6 over 5 in the record and starts no second load, so 5 does not reach
    // the controller.
    views().OpenView<CoverA>(6, true);
    EXPECT_EQ(loader->pending.size(), 1u) << "a loading view only takes the new parameter";

    lk::SceneObject* instance = loader->deliverNext();
    EXPECT_EQ(item.mState, ViewState::Open);
    // The instance becomes a child of the holder made at the open, so pointers to the view's root
    // stay good across the arrival.
    EXPECT_EQ(instance->parent(), holder);
    EXPECT_EQ(views().GetViewObj<CoverA>(), holder) << "the holder stays the view's root";
    EXPECT_EQ(item.mView.get(), instance->getComponent<UIView>());
    EXPECT_TRUE(views().mAsynLoadDic.empty());
    EXPECT_EQ(record<ViewA>().mRestrict, 1);
    // ViewA is at 10 and the step is 10, which gives 20. The single entry shows that the depth is
    // told once, on arrival.
    EXPECT_EQ(static_cast<CoverA*>(item.mView.get())->depths, std::vector<std::int32_t>{20});
    EXPECT_EQ(journal, (std::vector<std::string>{"ViewA.Init", "ViewA.Open", "CoverA.Init",
                                                 "CoverA.Open 6"}));
}

// Runs the three ways of closing a loading view. A plain close keeps the record and the other two
// remove it, but in each case the pending request can still deliver and its instance has to be
// destroyed.
TEST_F(ViewAsyncTest, ADeliveryAfterTheViewClosedIsDiscarded) {
    struct Case {
        const char* how;
        void (*close)(UIMgr&);
        bool recordKept;
    };
    for (const Case& c :
         {Case{"close", [](UIMgr& m) { m.CloseView<CoverA>(false); }, true},
          Case{"close with destroy", [](UIMgr& m) { m.CloseView<CoverA>(true); }, false},
          Case{"close all", [](UIMgr& m) { m.CloseAllView(); }, false}}) {
        // The cases share one fixture, so what the previous case left in the lists must not count
        // for this one.
        journal.clear();
        loader->destroyed.clear();
        views().OpenView<CoverA>({}, true);
        c.close(views());
        EXPECT_TRUE(views().mAsynLoadDic.empty()) << c.how;
        EXPECT_EQ(views().CheckViewExit<CoverA>(), c.recordKept) << c.how;

        // The handle is made while the object still exists: destruction waits for the end of the
        // frame, so it can be compared now and tested for expiry after the step.
        lk::Handle<lk::SceneObject> late(loader->deliverNext());
        // Only Init is counted, because closing may itself have written an event to the journal.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "CoverA.Init"), 0) << c.how;
        ASSERT_FALSE(loader->destroyed.empty()) << c.how;
        EXPECT_EQ(loader->destroyed.back(), late) << c.how << ": nobody owns the late instance";
        if (c.recordKept) {
            EXPECT_EQ(record<CoverA>().mState, ViewState::Close);
            EXPECT_EQ(record<CoverA>().mView.get(), nullptr);
        }
        player.step();
        EXPECT_FALSE(late) << c.how;
        // Removes the record that the plain close kept, so the next case starts without one.
        views().CloseView<CoverA>(true);
    }
}

// Closing does not withdraw the request, so after the reopen two loads are pending for the same
// view. Only the second one may fill it.
TEST_F(ViewAsyncTest, AViewClosedWhileLoadingLoadsAgainWhenReopened) {
    views().OpenView<CoverA>(1, true);
    lk::Handle<lk::SceneObject> firstHolder(views().GetViewObj<CoverA>());
    views().CloseView<CoverA>();
    EXPECT_FALSE(firstHolder->activeSelf());

    views().OpenView<CoverA>(2, true);
    EXPECT_EQ(record<CoverA>().mState, ViewState::Loading);
    ASSERT_EQ(loader->pending.size(), 2u);
    // deliverNext() takes the oldest request, the one made with parameter 1. Its instance must not
    // be adopted, so the view goes on loading.
    loader->deliverNext(); // the abandoned load
    EXPECT_EQ(record<CoverA>().mState, ViewState::Loading);
    loader->deliverNext();
    EXPECT_EQ(record<CoverA>().mState, ViewState::Open);
    lk::SceneObject* holder = views().GetViewObj<CoverA>();
    EXPECT_TRUE(holder->activeInHierarchy());
    EXPECT_EQ(holder->childCount(), 1u);
    // Close comes before Init because the controller exists from the first open, while Init waits
    // for an adopted instance. Parameter 1 appears nowhere.
    EXPECT_EQ(journal, (std::vector<std::string>{"CoverA.Close", "CoverA.Init", "CoverA.Open 2"}));
    player.step();
    EXPECT_FALSE(firstHolder) << "the empty holder of the abandoned load is destroyed";
}

// Without a template deliverNext() calls back with null. The load is then over, but the record
// stays in Loading, and only a close makes a new load possible.
TEST_F(ViewAsyncTest, ALoadThatDeliversNothingLeavesTheViewLoadingUntilClosed) {
    loader->templates.erase(pathOf<CoverA>());
    views().OpenView<CoverA>({}, true);
    loader->deliverNext();
    EXPECT_EQ(record<CoverA>().mState, ViewState::Loading);
    EXPECT_EQ(views().GetViewObj<CoverA>()->childCount(), 0u) << "an empty holder";
    EXPECT_TRUE(views().mAsynLoadDic.empty());
    views().OpenView<CoverA>({}, true);
    EXPECT_TRUE(loader->pending.empty()) << "further opens do nothing";

    // Brings the template back, so the reopen below has something to instantiate.
    configureAuto<CoverA>(true);
    views().CloseView<CoverA>();
    views().OpenView<CoverA>(); // a synchronous reopen after the failed load
    EXPECT_EQ(record<CoverA>().mState, ViewState::Open);
    EXPECT_NE(record<CoverA>().mView.get(), nullptr);
}

// Here the callback runs before InstantiateAsyn returns, so the load must be finished and its
// mAsynLoadDic entry gone by the time OpenView returns.
TEST_F(ViewAsyncTest, ABackEndThatCompletesInsideTheCall) {
    loader->completeAtOnce = true;
    views().OpenView<CoverA>({}, true);
    EXPECT_EQ(record<CoverA>().mState, ViewState::Open);
    EXPECT_EQ(views().GetViewObj<CoverA>()->childCount(), 1u);
    EXPECT_TRUE(views().mAsynLoadDic.empty());

    configureAuto<ViewA>();
    loader->templates.erase(pathOf<ViewA>());
    // Instantiate throws lk::NothingToInstantiate before the callback is reached. The exception
    // does not leave OpenView, and the record ends up as after an empty delivery: Loading, with no
    // load registered.
    views().OpenView<ViewA>({}, true); // the back-end finds nothing and says so at once
    EXPECT_EQ(record<ViewA>().mState, ViewState::Loading);
    EXPECT_TRUE(views().mAsynLoadDic.empty());
}

} // namespace
} // namespace lumenkite::test
