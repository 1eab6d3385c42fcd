/*
 * Turns a child count into columns and rows, and each child's index into a cell position.
 * preferredSizeFor() and placeChildren() both take the grid from shapeFor(), so for the same
 * children and size the measured and the placed grid agree. Placement then gets the block's start
 * from startOffset() and writes each cell through setChildAlongAxis().
 */
#include "engine/ui/layout/GridLayout.h"

#include "engine/scene/UIRect.h"

#include <algorithm>
#include <cmath>

namespace lk {

namespace {

float sane(float v) {
    return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}

// How many cells of `cell` with `gap` between them fit in `space`; at least one.
int fitting(float space, float cell, float gap) {
    float step = cell + gap;
    // Negated so that a NaN step, as well as a spacing that cancels the cell size, gives one cell.
    if (!(step > 0)) {
        return 1;
    }
    // The last cell needs no gap after it, so one gap is added to the space: 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a cell that fits
    // exactly.
    float n = std::floor((space + gap + 0.001f) / step);
    return n >= 1 && n < 1e6f ? static_cast<int>(n) : 1;
}

int ceilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : a;
}

} // namespace

GridLayout::Shape GridLayout::shapeFor(int count, float width, float height) const {
    Vec2 cell{sane(cellSize.x), sane(cellSize.y)};
    int n = std::max(count, 1);
    int fixed = std::max(constraintCount, 1);
    bool rowsFirst = startAxis == GridAxis::Horizontal;
    // Cells along the axis filled first (a row when filling rows first).
    int perLine = 1;
    switch (constraint) {
    case GridConstraint::FixedColumnCount:
        perLine = rowsFirst ? fixed : ceilDiv(n, fixed);
        break;
    case GridConstraint::FixedRowCount:
        perLine = rowsFirst ? ceilDiv(n, fixed) : fixed;
        break;
    case GridConstraint::Flexible:
        perLine = rowsFirst
                      ? fitting(width - static_cast<float>(padding.horizontal()), cell.x, spacing.x)
                      : fitting(height - static_cast<float>(padding.vertical()), cell.y, spacing.y);
        break;
    }
    // A line never holds more cells than there are children: 2 children in rows with a fixed
    // column count of 5 give 2 columns.
    perLine = std::clamp(perLine, 1, n);
    int lines = ceilDiv(n, perLine);
    Shape s;
    s.columns = rowsFirst ? perLine : lines;
    s.rows = rowsFirst ? lines : perLine;
    return s;
}

Vec2 GridLayout::preferredSizeFor(const std::vector<UIRect*>& children, float width,
                                  float height) const {
    // shapeFor() counts zero children as one, so an empty grid would otherwise ask for a cell's
    // room.
    if (children.empty()) {
        return {static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical())};
    }
    Vec2 cell{sane(cellSize.x), sane(cellSize.y)};
    Shape s = shapeFor(static_cast<int>(children.size()), width, height);
    return {static_cast<float>(s.columns) * cell.x + static_cast<float>(s.columns - 1) * spacing.x +
                static_cast<float>(padding.horizontal()),
            static_cast<float>(s.rows) * cell.y + static_cast<float>(s.rows - 1) * spacing.y +
                static_cast<float>(padding.vertical())};
}

void GridLayout::placeChildren(const std::vector<UIRect*>& children, float width, float height) {
    if (children.empty()) {
        return;
    }
    Vec2 cell{sane(cellSize.x), sane(cellSize.y)};
    int n = static_cast<int>(children.size());
    Shape s = shapeFor(n, width, height);
    Vec2 required{static_cast<float>(s.columns) * cell.x +
                      static_cast<float>(s.columns - 1) * spacing.x,
                  static_cast<float>(s.rows) * cell.y + static_cast<float>(s.rows - 1) * spacing.y};
    Vec2 start{startOffset(0, width, required.x), startOffset(1, height, required.y)};
    bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With rows of 3, child 5 goes to column 5 % 3 = 2, row 5 / 3 = 1. With columns of 2, it
        // goes to column 5 / 2 = 2, row 5 % 2 = 1.
        int column = startAxis == GridAxis::Horizontal ? i % s.columns : i / s.rows;
        int row = startAxis == GridAxis::Horizontal ? i / s.columns : i % s.rows;
        // Mirroring keeps the fill order but starts at the other edge: of 3 columns, 0 becomes 2.
        if (fromRight) {
            column = s.columns - 1 - column;
        }
        if (fromBottom) {
            row = s.rows - 1 - row;
        }
        UIRect& child = *children[static_cast<std::size_t>(i)];
        setChildAlongAxis(child, 0, start.x + (cell.x + spacing.x) * static_cast<float>(column),
                          cell.x);
        setChildAlongAxis(child, 1, start.y + (cell.y + spacing.y) * static_cast<float>(row),
                          cell.y);
    }
}

} // namespace lk
