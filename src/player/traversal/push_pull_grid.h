#pragma once

#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/vector2_int.h"
#include "engine/scene/component.h"

class PushPullBox;
class PushPullTrigger;

// The board of a push-and-pull puzzle: a square grid of cells below which its crates and goal cells
// sit. At its start every crate and goal below it gets its nearest cell and is put exactly on it;
// from then on it answers which crate stands on a cell. Nothing of a board is saved: a board that
// is built again starts from its authored places.
//
// Cell (x, y), 0 <= x < size x and 0 <= y < size y, lies at the board's transform applied to the
// local point (scale x, 0, scale y): x runs along the board's local x axis, y along its local z.
class PushPullGrid : public engine::Component {
public:
    // ---- Authoring (before start) -----------------------------------------------------------------
    void SetGridSize(engine::Vector2Int size) { _gridSize = size; }
    void SetBoxMotionCurve(engine::AnimationCurve curve) { _boxMotionCurve = std::move(curve); }
    void SetGridScale(float cellSize) { _gridScale = cellSize; }
    void SetDebugDraw(bool draw) { _debugDraw = draw; }

    // ---- Queries ----------------------------------------------------------------------------------
    engine::Vector2Int gridSize() const { return _gridSize; }
    // A crate's blend between its two cells over its move timer (evaluated past 1 while at rest).
    const engine::AnimationCurve& boxMotionCurve() const { return _boxMotionCurve; }
    float gridScale() const { return _gridScale; }
    bool debugDraw() const { return _debugDraw; }
    const std::vector<engine::Ref<PushPullBox>>& boxes() const { return _boxes; }  // in the order found
    const std::vector<engine::Ref<PushPullTrigger>>& triggers() const { return _triggers; }

    bool Contains(engine::Vector2Int cell) const;          // on the board
    engine::Vector3 IndicesToPostion(int x, int y) const;  // world position of a cell
    engine::Vector3 IndicesToPostion(engine::Vector2Int cell) const {
        return IndicesToPostion(cell.x, cell.y);
    }
    PushPullBox* BoxAtCoords(int x, int y) const;  // the first crate found that stands on (or glides into) it
    PushPullBox* BoxAtCoords(engine::Vector2Int cell) const { return BoxAtCoords(cell.x, cell.y); }

private:
    void Start() override;
    engine::Vector2Int NearestCell(const engine::Vector3& worldPosition) const;

    engine::Vector2Int _gridSize{0, 0};  // cells along x and y
    engine::AnimationCurve _boxMotionCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _gridScale = 2;     // cell size in local units
    bool _debugDraw = false;  // draw the cells: the headless build draws nothing
    std::vector<engine::Ref<PushPullBox>> _boxes;
    std::vector<engine::Ref<PushPullTrigger>> _triggers;
};
