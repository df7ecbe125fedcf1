#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/ui/layout_group.h"

// A grid layout in which the second row of every pair of rows is shifted sideways by
// `m_offsetDistance` (a honeycomb of item cells), or, with `m_offsetDistanceY` above 0, every cell
// steps down from the previous one by that distance (a stair of buttons). The grid is always filled
// row by row from the top-left; the start corner is kept for the designers but moves nothing.
//
// Every child is given the cell size; the padding and child alignment of the base place the block.
// Trap: like every layout it does not watch its children; whoever adds or removes cells marks it dirty.
class OffsetGridLayoutGroup : public engine::LayoutGroup {
public:
    enum class Corner : uint8_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : uint8_t { Horizontal = 0, Vertical = 1 };
    enum class Constraint : uint8_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    // ---- Settings (a different value marks the layout dirty; the same value does nothing) ----------
    Corner startCorner() const { return m_StartCorner; }
    void SetStartCorner(Corner corner);
    // Horizontal: a row is as long as the column count; Vertical: as long as the row count.
    Axis startAxis() const { return m_StartAxis; }
    void SetStartAxis(Axis axis);
    const engine::Vector2& cellSize() const { return m_CellSize; }  // pixels
    void SetCellSize(const engine::Vector2& size);
    const engine::Vector2& spacing() const { return m_Spacing; }  // pixels between neighbours
    void SetSpacing(const engine::Vector2& spacing);
    Constraint constraint() const { return m_Constraint; }
    void SetConstraint(Constraint constraint);
    int constraintCount() const { return m_ConstraintCount; }  // the fixed count; at least 1
    void SetConstraintCount(int count);                        // below 1 stores 1

    // ---- Authoring --------------------------------------------------------------------------------
    float offsetDistance() const { return m_offsetDistance; }    // pixels, sideways
    void SetOffsetDistance(float distance);                      // marks the layout dirty
    float offsetDistanceY() const { return m_offsetDistanceY; }  // pixels down per cell; <= 0: rows
    void SetOffsetDistanceY(float distance);                     // marks the layout dirty

protected:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    // How many cells of `cell` + `gap` fit along `length`; the largest int when a cell takes no room.
    static int CellsThatFit(float length, float cell, float gap);

    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    engine::Vector2 m_CellSize{100, 100};
    engine::Vector2 m_Spacing{0, 0};
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;
    float m_offsetDistance = 25;
    float m_offsetDistanceY = 0;
};
