// UIMgr depths: Auto views one step above the deepest record, Fixed views at their depth, and
// reopened Auto views raised again.

#include "support/ViewFixture.h"

namespace lumenkite::test {
namespace {

// Four Auto views, raised by the manager's step of 10 unless a test changes it, and ViewTop fixed
// at 100.
class ViewDepthTest : public ViewTest {
protected:
    ViewDepthTest() {
        configureAuto<ViewA>();
        configureAuto<ViewB>();
        configureAuto<ViewC>();
        configureAuto<ViewD>();
        configure<ViewTop>(DepthGrowth::Fixed, 100, false);
    }

    template <class V>
    std::vector<std::int32_t> toldDepths() {
        // The cast holds because configure<V>() puts a V on the template's root. The view must
        // have been shown, since mView is null before that.
        return static_cast<V*>(record<V>().mView.get())->depths;
    }
};

TEST_F(ViewDepthTest, AutoViewsStackByTheStepAndAFixedViewRaisesTheNextOne) {
    EXPECT_EQ(views().CurMaxDepth(), 0);
    views().OpenView<ViewA>();
    views().OpenView<ViewB>();
    views().OpenView<ViewC>();
    views().OpenView<ViewTop>();
    views().OpenView<ViewD>();
    EXPECT_EQ(record<ViewA>().mDepth, 10);
    EXPECT_EQ(record<ViewB>().mDepth, 20);
    EXPECT_EQ(record<ViewC>().mDepth, 30);
    EXPECT_EQ(record<ViewTop>().mDepth, 100);
    // The next Auto depth comes from the deepest record and not from the last Auto view: 100 + 10,
    // not 30 + 10.
    EXPECT_EQ(record<ViewD>().mDepth, 110);
    EXPECT_EQ(views().CurMaxDepth(), 110);
    // Each view was told its depth once, when it was shown.
    EXPECT_EQ(toldDepths<ViewA>(), std::vector<std::int32_t>{10});
    EXPECT_EQ(toldDepths<ViewTop>(), std::vector<std::int32_t>{100});
    EXPECT_EQ(toldDepths<ViewD>(), std::vector<std::int32_t>{110});
}

TEST_F(ViewDepthTest, ReopeningAClosedAutoViewPutsItAboveTheDeepestRecord) {
    views().OpenView<ViewA>();
    views().OpenView<ViewB>();
    views().CloseView<ViewB>();
    views().OpenView<ViewB>();
    // Closed records still count. ViewB's own record at 20 is the deepest, so it reopens at 20 +
    // 10 = 30, and ViewA below then goes from 10 to 30 + 10 = 40.
    EXPECT_EQ(record<ViewB>().mDepth, 30) << "its own old depth counts";
    views().CloseView<ViewA>();
    views().OpenView<ViewA>();
    EXPECT_EQ(record<ViewA>().mDepth, 40);
    EXPECT_EQ(toldDepths<ViewA>(), (std::vector<std::int32_t>{10, 40}));

    views().OpenView<ViewTop>();
    views().CloseView<ViewTop>();
    views().OpenView<ViewTop>();
    EXPECT_EQ(record<ViewTop>().mDepth, 100) << "a Fixed view keeps its depth";
}

TEST_F(ViewDepthTest, DepthStepAndNegativeDepths) {
    // Replaces the fixture's configuration of ViewTop before its first open.
    configure<ViewTop>(DepthGrowth::Fixed, -5, false);
    views().OpenView<ViewTop>();
    EXPECT_EQ(views().CurMaxDepth(), 0) << "negative depths count as 0";
    views().mDepthStep = 3;
    views().OpenView<ViewA>();
    // The base is 0 and not the -5 of ViewTop, so the new step gives 0 + 3.
    EXPECT_EQ(record<ViewA>().mDepth, 3);
    // Closing with destroy removes the record; a plain close would have kept its depth of 3 in the
    // maximum.
    views().CloseView<ViewA>(true);
    EXPECT_EQ(views().CurMaxDepth(), 0) << "a destroyed record no longer counts";
}

} // namespace
} // namespace lumenkite::test
