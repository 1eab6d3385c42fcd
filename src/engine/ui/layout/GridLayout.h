#pragma once
// Places the children in a grid of equal cells, filling rows (or columns) from a start corner.
//
// Columns: with the ColumnCount constraint `constraintCount` of them, with RowCount as many as
// the children need in that many rows, and flexibly as many as fit across the own width (at
// least one). Cell sizes below zero count as zero, constraint counts below one as one.

#include "engine/reflect/EnumNames.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace lk {

enum class GridCorner : int { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis : int { Horizontal = 0, Vertical = 1 };
enum class GridConstraint : int { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

LK_ENUM_NAMES(GridCorner, {"UpperLeft", GridCorner::UpperLeft},
              {"UpperRight", GridCorner::UpperRight}, {"LowerLeft", GridCorner::LowerLeft},
              {"LowerRight", GridCorner::LowerRight})
LK_ENUM_NAMES(GridAxis, {"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical})
LK_ENUM_NAMES(GridConstraint, {"Flexible", GridConstraint::Flexible},
              {"FixedColumnCount", GridConstraint::FixedColumnCount},
              {"FixedRowCount", GridConstraint::FixedRowCount})

class GridLayout : public LayoutGroup {
    LK_CLASS(GridLayout, LayoutGroup)
public:
    GridLayout() = default;

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    // Columns and rows the grid uses for `count` children inside `width` x `height`.
    struct Shape {
        int columns = 1;
        int rows = 1;
    };
    Shape shapeFor(int count, float width, float height) const;

    static void describe(TypeBuilder<GridLayout>& t) {
        t.field("cellSize", &GridLayout::cellSize)
            .field("spacing", &GridLayout::spacing)
            .field("startCorner", &GridLayout::startCorner)
            .field("startAxis", &GridLayout::startAxis)
            .field("constraint", &GridLayout::constraint)
            .field("constraintCount", &GridLayout::constraintCount);
    }

protected:
    void placeChildren(const std::vector<UIRect*>& children, float width, float height) override;
    Vec2 preferredSizeFor(const std::vector<UIRect*>& children, float width,
                          float height) const override;
};

} // namespace lk
