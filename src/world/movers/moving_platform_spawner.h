#pragma once

#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {
class Prefab;
}

// Sends a stream of objects (platforms to ride, as a rule) from its own position to a goal, at each
// fixed physics step while it is enabled: one copy of its template each time its timer runs out, each
// placed and turned at random about the spawner, all moving straight to the goal at one speed and
// removed once there. Idle until Enable (or from its start when it enables on start); it then runs
// for as long as it exists.
class MovingPlatformSpawner : public engine::Component {
public:
    static constexpr float kArrivalDistance = 0.1f;  // metres from the goal at which an object goes

    // ---- Queries ----------------------------------------------------------------------------------
    bool spawning() const { return _enabled; }
    float timer() const { return _timer; }  // seconds to the next object
    const std::vector<engine::Ref<engine::GameObject>>& objects() const { return _objects; }  // oldest first
    const engine::Vector3& targetPos() const { return _targetPos; }  // the goal of the last step, world

    // ---- Commands ---------------------------------------------------------------------------------
    void Enable();          // starts sending, with a fresh timer; refused with an error without a template
    void ResetTimer();      // a new wait drawn in the spawn timer's range
    void SpawnObjects();    // one fixed step of the timer, making one object when it runs out
    void MoveObjects();     // one fixed step of every object toward the goal
    void DestroyObjects();  // removes the objects that have arrived

    // ---- Authoring --------------------------------------------------------------------------------
    void SetTemplate(const engine::Prefab* prefab) { _template = prefab; }  // an asset: outlives the spawner
    void SetSpawnTimer(const engine::Vector2& seconds) { _spawnTimer = seconds; }  // range between objects
    void SetObjectSpeed(float metresPerSecond) { _objectSpeed = metresPerSecond; }
    void SetGoalTransform(engine::Transform* goal) { _goalTransform = goal ? &goal->gameObject() : nullptr; }
    void SetGoalVector(const engine::Vector3& offset) { _goalVector = offset; }  // from the spawner, world
    void SetPosOffset(const engine::Vector3& halfRange) { _posOffset = halfRange; }  // metres per axis
    void SetRotOffset(const engine::Vector3& halfRange) { _rotOffset = halfRange; }  // degrees per axis
    void SetEnableOnStart(bool enable) { enableOnStart = enable; }

private:
    void Start() override;
    void FixedUpdate() override;

    const engine::Prefab* _template = nullptr;
    engine::Vector2 _spawnTimer{1, 1};               // seconds between two objects, drawn in [x, y]
    float _objectSpeed = 1;                          // m/s
    engine::Ref<engine::GameObject> _goalTransform;  // may be none: then the goal vector
    engine::Vector3 _goalVector{0, 0, 0};
    engine::Vector3 _posOffset{0, 0, 0};
    engine::Vector3 _rotOffset{0, 0, 0};
    bool enableOnStart = false;

    float _timer = 0;  // seconds
    std::vector<engine::Ref<engine::GameObject>> _objects;
    engine::Vector3 _targetPos{0, 0, 0};
    bool _enabled = false;
};
