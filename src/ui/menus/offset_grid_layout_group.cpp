/*
 * Measures and places the children of a grid whose rows alternate between unshifted and shifted,
 * or whose cells descend like a stair. The two input passes turn the child count and the
 * constraint into columns and rows, then report the size these take. SetLayoutHorizontal gives
 * children their anchors and size alone; positions on both axes come from SetLayoutVertical, which
 * works the counts out again. In flexible mode the row count and the placement read InnerSize, so
 * they depend on the group's current size. Setters store a value and mark the layout dirty without
 * moving anything themselves.
 */
#include "ui/menus/offset_grid_layout_group.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/ui/rect_transform.h"

namespace {

// The small bias keeps a count that is whole in exact arithmetic (9 cells / 3) from rounding up
// through float error.
int CeilCount(float cells, float perLine) {
    // For example, 10 cells at 3 a line give ceil(3.332) = 4, and no cells give ceil(-0.001) = 0.
    return static_cast<int>(std::ceil(cells / perLine - 0.001f));
}

}  // namespace

void OffsetGridLayoutGroup::SetStartCorner(Corner corner) {
    if (corner == m_StartCorner) return;
    m_StartCorner = corner;
    SetDirty();
}

void OffsetGridLayoutGroup::SetStartAxis(Axis axis) {
    if (axis == m_StartAxis) return;
    m_StartAxis = axis;
    SetDirty();
}

void OffsetGridLayoutGroup::SetCellSize(const engine::Vector2& size) {
    if (size == m_CellSize) return;
    m_CellSize = size;
    SetDirty();
}

void OffsetGridLayoutGroup::SetSpacing(const engine::Vector2& spacing) {
    if (spacing == m_Spacing) return;
    m_Spacing = spacing;
    SetDirty();
}

void OffsetGridLayoutGroup::SetConstraint(Constraint constraint) {
    if (constraint == m_Constraint) return;
    m_Constraint = constraint;
    SetDirty();
}

void OffsetGridLayoutGroup::SetConstraintCount(int count) {
    // Clamped before the comparison, so passing 0 while 1 is stored changes nothing. The count is
    // later used as a divisor, which is why it must stay at least 1.
    count = std::max(1, count);
    if (count == m_ConstraintCount) return;
    m_ConstraintCount = count;
    SetDirty();
}

void OffsetGridLayoutGroup::SetOffsetDistance(float distance) {
    // There is no equality check here, so storing the same distance also marks the layout dirty.
    m_offsetDistance = distance;
    SetDirty();
}

void OffsetGridLayoutGroup::SetOffsetDistanceY(float distance) {
    m_offsetDistanceY = distance;
    SetDirty();
}

int OffsetGridLayoutGroup::CellsThatFit(float length, float cell, float gap) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Without this, cells that take no room would lead to a division by zero or a negative count.
    if (cell + gap <= 0) return kMax;
    // A line of n cells has only n - 1 gaps, so one gap is added to the length: 320 with cells of
    // 100 and a gap of 10 gives 330.001 / 110, hence 3. The 0.001 keeps an exact fit from being
    // rounded down. The sum is done in double so that a huge result can be compared with the int
    // limit before the cast.
    const double fit = std::floor((static_cast<double>(length) + gap + 0.001) / (cell + gap));
    return fit >= kMax ? kMax : std::max(1, static_cast<int>(fit));
}

void OffsetGridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const float n = static_cast<float>(rectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    switch (m_Constraint) {
        case Constraint::FixedColumnCount:
            minColumns = preferredColumns = m_ConstraintCount;
            break;
        case Constraint::FixedRowCount:
            minColumns = preferredColumns = CeilCount(n, static_cast<float>(m_ConstraintCount));
            break;
        case Constraint::Flexible:
            minColumns = 1;
            // Aims at a roughly square grid: 10 children prefer ceil(3.16) = 4 columns, while the
            // minimum stays at a single column.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(n)));
            break;
    }
    const float horizontalPadding = static_cast<float>(padding().left + padding().right);
    const float step = m_CellSize.x + m_Spacing.x;
    // Each step includes a gap after its column, so one spacing is taken off again: 3 columns of
    // 100 with spacing 10 need 330 - 10 = 320, plus padding.
    SetLayoutInputForAxis(horizontalPadding + step * static_cast<float>(minColumns) - m_Spacing.x,
                          horizontalPadding + step * static_cast<float>(preferredColumns) - m_Spacing.x, 0);
}

void OffsetGridLayoutGroup::CalculateLayoutInputVertical() {
    const float n = static_cast<float>(rectChildren().size());
    int rows = 0;
    switch (m_Constraint) {
        case Constraint::FixedColumnCount:
            rows = CeilCount(n, static_cast<float>(m_ConstraintCount));
            break;
        case Constraint::FixedRowCount:
            rows = m_ConstraintCount;
            break;
        case Constraint::Flexible: {
            const float width = InnerSize().x - static_cast<float>(padding().left + padding().right);
            // Rows follow from the width: if 3 columns fit, 7 children need ceil(7 / 3) = 3 rows.
            // CellsThatFit returns at least 1, so the division below is never by zero.
            const int columns = CellsThatFit(width, m_CellSize.x, m_Spacing.x);
            rows = static_cast<int>(std::ceil(n / static_cast<float>(columns)));
            break;
        }
    }
    const float verticalPadding = static_cast<float>(padding().top + padding().bottom);
    const float height =
        verticalPadding + (m_CellSize.y + m_Spacing.y) * static_cast<float>(rows) - m_Spacing.y;
    // Minimum and preferred height are the same, since the row count is already settled.
    SetLayoutInputForAxis(height, height, 1);
}

void OffsetGridLayoutGroup::SetLayoutHorizontal() {
    for (engine::RectTransform* child : rectChildren()) {
        child->SetAnchorMin({0, 1});
        child->SetAnchorMax({0, 1});
        child->SetSizeDelta(m_CellSize);
    }
}

void OffsetGridLayoutGroup::SetLayoutVertical() {
    const std::vector<engine::RectTransform*>& children = rectChildren();
    // The clamps below use n as an upper bound and need it to be at least 1.
    if (children.empty()) return;
    const int n = static_cast<int>(children.size());
    const float cw = m_CellSize.x, ch = m_CellSize.y, sx = m_Spacing.x, sy = m_Spacing.y;

    int cellsX = 1, cellsY = 1;
    switch (m_Constraint) {
        case Constraint::FixedColumnCount:
            cellsX = m_ConstraintCount;
            cellsY = CeilCount(static_cast<float>(n), static_cast<float>(cellsX));
            break;
        case Constraint::FixedRowCount:
            cellsY = m_ConstraintCount;
            cellsX = CeilCount(static_cast<float>(n), static_cast<float>(cellsY));
            break;
        case Constraint::Flexible: {
            const engine::Vector2 inner = InnerSize();
            cellsX = CellsThatFit(inner.x - static_cast<float>(padding().left + padding().right), cw, sx);
            cellsY = CellsThatFit(inner.y - static_cast<float>(padding().top + padding().bottom), ch, sy);
            break;
        }
    }

    // Kept in 64 bits because CellsThatFit can return the largest int, and the loop doubles this
    // value.
    const int64_t rowLength = m_StartAxis == Axis::Horizontal ? cellsX : cellsY;
    // Cuts the counts down to what the children really fill, so that the alignment works on the
    // occupied block: 2 children where 5 columns fit make a block 2 wide and 1 high.
    int actualX = 1, actualY = 1;
    if (m_StartAxis == Axis::Horizontal) {
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, std::max(1, static_cast<int>(std::ceil(n / double(cellsX)))));
    } else {
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, std::max(1, static_cast<int>(std::ceil(n / double(cellsY)))));
    }
    const float blockWidth = static_cast<float>(actualX) * cw + static_cast<float>(actualX - 1) * sx;
    const float blockHeight = static_cast<float>(actualY) * ch + static_cast<float>(actualY - 1) * sy;
    const float startX = GetStartOffset(0, blockWidth);
    const float startY = GetStartOffset(1, blockHeight);

    for (int i = 0; i < n; ++i) {
        // Children are taken in pairs of rows. With rows of 3, child 4 has pair 0 and place 4, so
        // it is second in the shifted row; child 7 has pair 1 and place 1, so it is second in the
        // third row.
        const int64_t pair = i / (2 * rowLength);
        const int64_t place = i - 2 * rowLength * pair;
        const bool shiftedRow = place >= rowLength;
        const float x = shiftedRow
                            ? startX + m_offsetDistance + (cw + sx) * static_cast<float>(place - rowLength)
                            : startX + (cw + sx) * static_cast<float>(place);
        // In rows, child 7 of that example sits two row steps below startY. As a stair, y depends
        // on the child's index instead: with cell height 100, spacing 10 and a distance of 20,
        // child 0 is at startY + 110 and child 2 at startY + 150. The sideways shift applies in
        // both cases.
        const float y = m_offsetDistanceY <= 0
                            ? startY + (ch + sy) * static_cast<float>(2 * pair + (shiftedRow ? 1 : 0))
                            : startY + (ch + sy) + m_offsetDistanceY * static_cast<float>(i);
        SetChildAlongAxis(*children[i], 0, x, cw);
        SetChildAlongAxis(*children[i], 1, y, ch);
    }
}
