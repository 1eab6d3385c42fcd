/*
 * Checks where the grid and vertical layouts put their children and what size they give them. Each
 * test builds a panel, fills it with small elements, sets the layout's fields and then lets the
 * layout run, either through a frame or by calling setLayout() directly. Positions are compared as
 * distances from the panel's top-left corner with y pointing down, which topLeftInParent() derives
 * from the y-up rectangles.
 */
#include "UiFixture.h"
#include "engine/ui/layout/GridLayout.h"
#include "engine/ui/layout/VerticalLayout.h"

#include <cmath>
#include <string>

using namespace lk;

namespace {

class LayoutTest : public test::UiTest {
protected:
    SceneObject* panel(Vec2 size) {
        // The last argument puts the pivot at the top-left corner, so the panel's own rectangle
        // spans 0 to width in x and -height to 0 in y.
        return element(*overlayCanvas()->sceneObject(), "Panel", {0, 0}, size, {0, 1});
    }
    static void addCells(SceneObject& parent, int n) {
        for (int i = 1; i <= n; ++i) {
            // Cells start at 1 x 1, so any other size found later must have come from the layout.
            element(parent, std::to_string(i), {0, 0}, {1, 1});
        }
    }
    // A child's top-left corner relative to the parent's top-left corner (y down).
    static Vec2 topLeftInParent(const SceneObject& child) {
        const UIRect& r = *child.uiRect();
        Rect own = r.rect();
        Rect parent = child.parent()->uiRect()->rect();
        Vec3 p = r.localPosition();
        // Each rectangle is measured from its own pivot, and p is the child's pivot in the
        // parent's space. For the first grid cell, 108 square with a centred pivot at (64, -74), x
        // is 64 - 54 - 0 = 10 and y is 0 - (-74 - 54 + 108) = 20. Scale and rotation of the child
        // are not considered.
        return {p.x + own.x - parent.x, (parent.y + parent.height) - (p.y + own.y + own.height)};
    }
};

TEST_F(LayoutTest, GridPlacesNinetyCellsInRowsOfTheColumnCount) {
    SceneObject* grid = panel({1080, 1300});
    auto* layout = grid->addComponent<GridLayout>();
    layout->cellSize = {108, 108};
    layout->spacing = {2, 4};
    layout->constraint = GridConstraint::FixedColumnCount;
    layout->constraintCount = 9;
    layout->padding.left = 10;
    layout->padding.top = 20;
    addCells(*grid, 90);
    frames(1);

    for (int i = 0; i < 90; ++i) {
        const SceneObject& cell = *grid->child(static_cast<std::size_t>(i));
        // One step is cell plus spacing: 108 + 2 = 110 across and 108 + 4 = 112 down, after the
        // padding. Cell index 10 is in column 1 of row 1 and so belongs at (120, 132). The integer
        // division i / 9 gives the row and must happen before the cast.
        Vec2 expected{10 + static_cast<float>(i % 9) * 110, 20 + static_cast<float>(i / 9) * 112};
        Vec2 got = topLeftInParent(cell);
        ASSERT_NEAR(got.x, expected.x, 1e-3) << "cell " << cell.name();
        ASSERT_NEAR(got.y, expected.y, 1e-3) << "cell " << cell.name();
        ASSERT_EQ(cell.uiRect()->rect().size(), (Vec2{108, 108})) << "cell " << cell.name();
    }
    EXPECT_EQ(layout->shapeFor(90, 1080, 1300).rows, 10);
}

TEST_F(LayoutTest, GridStartCornerAxisAndFlexibleColumns) {
    SceneObject* grid = panel({250, 250});
    auto* layout = grid->addComponent<GridLayout>();
    layout->cellSize = {100, 50};
    addCells(*grid, 3);
    struct Case {
        GridCorner corner;
        GridAxis axis;
        // Top-left corners of the three cells in child order. The start corner is a corner of the
        // block of cells, not of the panel: two columns and two rows fill 200 x 100, so LowerLeft
        // starts at y = 50 and not at 200. On the vertical axis up to five cells fit in a column,
        // so all three stay in the first.
        Vec2 first, second, third;
    };
    // Flexible: two 100-wide columns fit across 250; five 50-high rows down 250.
    const Case cases[] = {
        {GridCorner::UpperLeft, GridAxis::Horizontal, {0, 0}, {100, 0}, {0, 50}},
        {GridCorner::UpperRight, GridAxis::Horizontal, {100, 0}, {0, 0}, {100, 50}},
        {GridCorner::LowerLeft, GridAxis::Horizontal, {0, 50}, {100, 50}, {0, 0}},
        {GridCorner::UpperLeft, GridAxis::Vertical, {0, 0}, {0, 50}, {0, 100}},
    };
    for (const Case& c : cases) {
        layout->startCorner = c.corner;
        layout->startAxis = c.axis;
        // Called directly so that the new corner and axis take effect at once, without a frame
        // between the cases.
        layout->setLayout();
        const Vec2 expected[] = {c.first, c.second, c.third};
        for (std::size_t i = 0; i < 3; ++i) {
            Vec2 got = topLeftInParent(*grid->child(i));
            EXPECT_NEAR(got.x, expected[i].x, 1e-3) << static_cast<int>(c.corner) << " cell " << i;
            EXPECT_NEAR(got.y, expected[i].y, 1e-3) << static_cast<int>(c.corner) << " cell " << i;
        }
    }
}

TEST_F(LayoutTest, ZeroAndNegativeSizesNeverGiveNaN) {
    struct Case {
        Vec2 panelSize, cell, spacing;
        GridConstraint constraint;
        int count;
    };
    // These inputs break a plain "how many fit" division. In the second case cell plus spacing is
    // 0, in the third -55 across, and in the fourth 10 - 20 = -10 with a negative panel as well.
    // The last two give column and row counts of 0 and -3, which cannot serve as divisors.
    const Case cases[] = {
        {{0, 0}, {100, 100}, {0, 0}, GridConstraint::Flexible, 2},
        {{300, 300}, {0, 0}, {0, 0}, GridConstraint::Flexible, 2},
        {{300, 300}, {-50, -10}, {-5, 0}, GridConstraint::Flexible, 2},
        {{-300, -300}, {10, 10}, {-20, -20}, GridConstraint::Flexible, 2},
        {{300, 300}, {10, 10}, {0, 0}, GridConstraint::FixedColumnCount, 0},
        {{300, 300}, {10, 10}, {0, 0}, GridConstraint::FixedRowCount, -3},
    };
    for (const Case& c : cases) {
        SceneObject* grid = panel(c.panelSize);
        auto* layout = grid->addComponent<GridLayout>();
        layout->cellSize = c.cell;
        layout->spacing = c.spacing;
        layout->constraint = c.constraint;
        layout->constraintCount = c.count;
        addCells(*grid, 5);
        layout->setLayout();
        for (std::size_t i = 0; i < 5; ++i) {
            Vec3 p = grid->child(i)->uiRect()->localPosition();
            Vec2 size = grid->child(i)->uiRect()->rect().size();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.cell.x << " cell " << i;
            // A cell size of (-50, -10) must not reach the child as a negative size.
            EXPECT_GE(size.x, 0);
            EXPECT_GE(size.y, 0);
        }
        // Removes the panel and its cells at once, so they are gone before the next case is built.
        destroyImmediate(grid);
    }
}

TEST_F(LayoutTest, VerticalLayoutStacksChildrenTopToBottom) {
    SceneObject* list = panel({300, 500});
    auto* layout = list->addComponent<VerticalLayout>();
    layout->spacing = 10;
    layout->padding.top = 5;
    // Gives each child the panel's full width of 300 in place of its own 50 or 80.
    layout->childControlWidth = true;
    element(*list, "a", {0, 0}, {50, 40});
    element(*list, "b", {0, 0}, {80, -30}); // a negative height counts as none
    element(*list, "c", {0, 0}, {80, 60});
    SceneObject* hidden = element(*list, "hidden", {0, 0}, {80, 60});
    hidden->setActive(false);
    frames(1);
    // Each top is the previous top plus height plus spacing: 5, then 5 + 40 + 10 = 55, then 55 + 0
    // + 10 = 65. A child without height still takes its spacing.
    const float tops[] = {5, 55, 65};
    for (std::size_t i = 0; i < 3; ++i) {
        Vec2 got = topLeftInParent(*list->child(i));
        EXPECT_NEAR(got.y, tops[i], 1e-3) << list->child(i)->name();
        EXPECT_NEAR(got.x, 0, 1e-3) << list->child(i)->name();
        EXPECT_NEAR(list->child(i)->uiRect()->rect().width, 300, 1e-3);
    }
    // The sum is 125 and includes the top padding. The inactive child adds neither its height of
    // 60 nor a third gap.
    EXPECT_FLOAT_EQ(layout->contentHeight(), 5 + 40 + 10 + 0 + 10 + 60);
}

} // namespace
