#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "story/missions/check_point_set.h"

namespace engine {
class Prefab;
}

// Drops copies of a template at random intervals of game time, for as long as it is enabled, and
// removes them all when its checkpoint set respawns the players (and when it goes). The copies lie
// on the segment from its position less the create range to its position plus it: one random number
// places each along all three axes at once.
class ObjectCreator : public engine::Component {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    const std::vector<engine::Ref<engine::GameObject>>& gos() const { return _gos; }  // oldest first

    // ---- Commands ---------------------------------------------------------------------------------
    void DestroyObjects();  // every copy made so far; a new, empty list

    // ---- Authoring (before it is enabled) ---------------------------------------------------------
    void SetTemplate(const engine::Prefab* prefab) { _template = prefab; }  // an asset
    void SetParent(engine::Transform* parent) { _parent = parent ? &parent->gameObject() : nullptr; }
    void SetMinMaxInterval(const engine::Vector2& seconds) { _minMaxInterval = seconds; }
    void SetCreateRange(const engine::Vector3& range) { _createRange = range; }  // metres, either way
    void SetCheckpointSet(CheckPointSet* set) { _checkpointSet = set; }

private:
    void OnEnable() override;
    void OnDestroy() override;
    engine::Routine Create();

    const engine::Prefab* _template = nullptr;
    engine::Ref<engine::GameObject> _parent;  // of the copies; none puts them at the top
    engine::Vector2 _minMaxInterval{1, 1};    // game seconds between copies
    engine::Vector3 _createRange{0, 0, 0};
    engine::Ref<CheckPointSet> _checkpointSet;  // may be none
    std::vector<engine::Ref<engine::GameObject>> _gos;
    engine::RoutineHandle _createRoutine;
};
