// UIMgr hide-other: views below a hiding view are moved off-screen with a count of their hiders
// and come back when the last view that hid them closes.

#include "support/ViewFixture.h"

namespace lumenkite::test {
namespace {

// ViewA and ViewB hide nothing, CoverA and CoverB hide what is open below them. The tests compare
// the restrict count and the x position together, so a count that changes without the matching
// move fails too.
class ViewHidingTest : public ViewTest {
protected:
    ViewHidingTest() {
        configureAuto<ViewA>();
        configureAuto<ViewB>();
        configureAuto<CoverA>(true);
        configureAuto<CoverB>(true);
    }

    // Restrict count and x position of a view's root.
    template <class V>
    std::pair<std::int32_t, float> state() {
        return {record<V>().mRestrict, rootX<V>()};
    }
    static constexpr std::pair<std::int32_t, float> shown{0, 0.0f};
    // The position is the same for any number of hiders; only the count tells one from two.
    static std::pair<std::int32_t, float> hidden(std::int32_t by) { return {by, UIMgr::kHiddenX}; }
};

// Each hider adds one to the views below it, and closing it takes that one away again. A view
// returns to x 0 only when its count is back at 0.
TEST_F(ViewHidingTest, StackedHidersCountAndRestoreInTurn) {
    views().OpenView<ViewA>();  // 10
    views().OpenView<ViewB>();  // 20
    views().OpenView<CoverA>(); // 30
    EXPECT_EQ(state<ViewA>(), hidden(1));
    EXPECT_EQ(state<ViewB>(), hidden(1));
    EXPECT_EQ(state<CoverA>(), shown);
    EXPECT_TRUE(record<ViewA>().mRoot->sceneObject()->activeSelf()) << "hidden, not deactivated";

    views().OpenView<CoverB>(); // 40
    EXPECT_EQ(state<ViewA>(), hidden(2));
    EXPECT_EQ(state<ViewB>(), hidden(2));
    // A hiding view can be hidden itself: the cover at 30 lies below the one at 40.
    EXPECT_EQ(state<CoverA>(), hidden(1));

    views().CloseView<CoverB>();
    EXPECT_EQ(state<ViewA>(), hidden(1)) << "still hidden by the view at 30";
    EXPECT_EQ(state<ViewB>(), hidden(1));
    EXPECT_EQ(state<CoverA>(), shown);

    views().CloseView<CoverA>();
    EXPECT_EQ(state<ViewA>(), shown);
    EXPECT_EQ(state<ViewB>(), shown);
}

TEST_F(ViewHidingTest, ClosedViewsAreNotHiddenAndViewsWithoutHideOtherHideNothing) {
    views().OpenView<ViewA>();
    views().OpenView<ViewB>();
    // Closed before the cover opens, so the cover does not count ViewA among the views it hides.
    views().CloseView<ViewA>();
    views().OpenView<CoverA>();
    EXPECT_EQ(state<ViewA>(), shown) << "closed views are left alone";
    EXPECT_EQ(state<ViewB>(), hidden(1));
    views().CloseView<ViewB>();
    // ViewB was hidden at 20 and comes back at 40, above the cover at 30, so the count of 1 from
    // the cover must be gone by then.
    views().OpenView<ViewB>(); // reopened above the cover
    EXPECT_EQ(state<ViewB>(), shown) << "nothing hides a view reopened on top";
    EXPECT_EQ(state<CoverA>(), shown);
}

TEST_F(ViewHidingTest, ClosingAgainOrClosingAViewThatNeverShowedRestoresNothing) {
    views().OpenView<ViewA>();  // 10
    views().OpenView<CoverA>(); // 20, hides A
    // This load is not delivered during the test, so the first open of CoverB hides nothing.
    views().OpenView<CoverB>({}, true);
    EXPECT_EQ(state<ViewA>(), hidden(1)) << "an asynchronous view hides others when it arrives";
    views().CloseView<CoverB>();
    // Neither close may lower ViewA's count: the 1 belongs to CoverA, and losing it would show
    // ViewA under an open cover.
    views().CloseView<CoverB>();
    EXPECT_EQ(state<ViewA>(), hidden(1)) << "CoverB hid nothing, so it restores nothing";
    views().OpenView<CoverB>(); // reopened: loads anew, shows at 40 and hides A and CoverA
    EXPECT_EQ(state<ViewA>(), hidden(2));
    EXPECT_EQ(state<CoverA>(), hidden(1));
    views().CloseView<CoverB>();
    // The first close has taken ViewA from 2 to 1; counting down again would bring it to 0 while
    // CoverA is still open.
    views().CloseView<CoverB>();
    EXPECT_EQ(state<ViewA>(), hidden(1)) << "a second close does not count down again";
    EXPECT_EQ(state<CoverA>(), shown);
    views().CloseView<CoverA>();
    EXPECT_EQ(state<ViewA>(), shown);
}

// Closing ViewA leaves it among the views CoverA has hidden, so closing the cover resets its count
// and position even though it is inactive. Otherwise it would reopen off-screen.
TEST_F(ViewHidingTest, AViewClosedWhileHiddenComesBackInPlace) {
    views().OpenView<ViewA>();
    views().OpenView<CoverA>();
    views().CloseView<ViewA>(); // closed while hidden
    views().CloseView<CoverA>();
    EXPECT_EQ(state<ViewA>(), shown) << "its hider restores it although it is closed";
    views().OpenView<ViewA>();
    EXPECT_EQ(state<ViewA>(), shown);
}

TEST_F(ViewHidingTest, ADestroyedViewIsForgottenByItsHiders) {
    views().OpenView<ViewA>();
    views().OpenView<CoverA>();
    views().CloseView<ViewA>(true);
    // The new record has the same id as the one CoverA hid. If the cover's close counted it down,
    // its count would go from 0 to -1.
    views().OpenView<ViewA>(); // a new record at 30, above the cover
    views().CloseView<CoverA>();
    EXPECT_EQ(state<ViewA>(), shown);
    EXPECT_TRUE(record<CoverA>().mHidden.empty());
}

TEST_F(ViewHidingTest, CloseAllViewDestroysHiddenViewsWithoutRestoring) {
    views().OpenView<ViewA>();
    views().OpenView<CoverA>();
    // Taken before CloseAllView, which removes the record. The transform itself lasts until the
    // end of the frame, so its position can still be read afterwards.
    lk::Handle<lk::Transform> hiddenRoot = record<ViewA>().mRoot;
    views().CloseAllView();
    EXPECT_TRUE(views().mViewDic.empty());
    // Still off-screen: the views are destroyed as they are, without first being moved back.
    EXPECT_EQ(hiddenRoot->localPosition().x, UIMgr::kHiddenX);
    player.step();
    EXPECT_FALSE(hiddenRoot) << "destroyed at the end of the frame";
}

} // namespace
} // namespace lumenkite::test
