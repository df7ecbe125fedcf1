/*
 * Maps between board cells and world positions, and snaps a puzzle's crates and goals onto cells
 * at start. Start collects both kinds of component from the object's children, asks NearestCell
 * for each one's cell and puts it where IndicesToPostion places that cell. BoxAtCoords later
 * compares each crate's own current cell, so the board keeps no occupancy table that would have to
 * be updated when a crate moves.
 */
#include "player/traversal/push_pull_grid.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "player/traversal/push_pull_box.h"
#include "player/traversal/push_pull_trigger.h"

bool PushPullGrid::Contains(engine::Vector2Int cell) const {
    return cell.x >= 0 && cell.y >= 0 && cell.x < _gridSize.x && cell.y < _gridSize.y;
}

engine::Vector3 PushPullGrid::IndicesToPostion(int x, int y) const {
    return transform().TransformPoint(
        {_gridScale * static_cast<float>(x), 0, _gridScale * static_cast<float>(y)});
}

PushPullBox* PushPullGrid::BoxAtCoords(int x, int y) const {
    const engine::Vector2Int cell(x, y);
    // An entry whose Get yields null is skipped, so the list itself is never compacted.
    for (const engine::Ref<PushPullBox>& ref : _boxes)
        if (PushPullBox* box = ref.Get(); box && box->currentCoords() == cell) return box;
    return nullptr;
}

// The first nearest in x-then-y order wins, so two crates placed near one cell both get it.
engine::Vector2Int PushPullGrid::NearestCell(const engine::Vector3& worldPosition) const {
    // Measured in the board's local space, where cells are _gridScale apart whatever the board's
    // rotation. A height offset adds equally to every cell's squared distance, so it cannot change
    // the winner. With scale 2, a crate at local x 2.9 is 0.9 from cell 1 and 1.1 from cell 2, and
    // gets cell 1.
    const engine::Vector3 local = transform().InverseTransformPoint(worldPosition);
    engine::Vector2Int best(0, 0);
    // Negative means nothing measured yet, so the first cell is taken whatever its distance.
    float bestDistance = -1;
    for (int x = 0; x < _gridSize.x; ++x)
        for (int y = 0; y < _gridSize.y; ++y) {
            const float d = glm::distance(local, engine::Vector3(_gridScale * static_cast<float>(x), 0,
                                                                 _gridScale * static_cast<float>(y)));
            if (bestDistance < 0 || d < bestDistance) {
                best = {x, y};
                bestDistance = d;
            }
        }
    return best;
}

void PushPullGrid::Start() {
    std::vector<PushPullBox*> boxes;
    std::vector<PushPullTrigger*> triggers;
    gameObject().GetComponentsInChildren(boxes);
    gameObject().GetComponentsInChildren(triggers);
    // Without cells NearestCell would answer (0, 0) for everything and pile it all on the board's
    // origin. Leaving before the lists are filled also makes BoxAtCoords find nothing.
    if (_gridSize.x <= 0 || _gridSize.y <= 0) {
        engine::Log::Error(
            "PushPullGrid on \"{}\": its size ({}, {}) has no cells; its {} crates and {} goals are left "
            "off the board. Give it at least one cell along x and y.",
            gameObject().name(), _gridSize.x, _gridSize.y, boxes.size(), triggers.size());
        return;
    }
    _boxes.assign(boxes.begin(), boxes.end());
    _triggers.assign(triggers.begin(), triggers.end());
    for (PushPullBox* box : boxes) {
        const engine::Vector2Int cell = NearestCell(box->transform().position());
        box->Initialize(this);
        box->SetCurrentCoords(cell, true);
        box->transform().SetPosition(IndicesToPostion(cell));
    }
    for (PushPullTrigger* goal : triggers) {
        const engine::Vector2Int cell = NearestCell(goal->transform().position());
        goal->Initialize(this);
        goal->SetCurrentCoords(cell);
        goal->transform().SetPosition(IndicesToPostion(cell));
    }
}
