/*
 * Once enabled, each fixed step counts down to the next spawn, moves the live objects toward the
 * goal and drops those that have arrived. The steps share the object list and the target position:
 * the move sets the target that the arrival test then measures against, so the move has to come
 * first.
 */
#include "world/movers/moving_platform_spawner.h"

#include "engine/core/move_towards.h"
#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/prefab.h"
#include "foundation/utility/extension_functions.h"

using Corvo::Common::Utility::ExtensionFunctions;

void MovingPlatformSpawner::Start() {
    if (enableOnStart) Enable();
}

void MovingPlatformSpawner::Enable() {
    if (!_template) {
        engine::Log::Error(
            "MovingPlatformSpawner on \"{}\" has no template to send; it stays idle. Give it "
            "the object to send.",
            gameObject().name());
        return;
    }
    _enabled = true;
    ResetTimer();
}

void MovingPlatformSpawner::ResetTimer() {
    _timer = ExtensionFunctions::RandomBetween(_spawnTimer);
}

void MovingPlatformSpawner::FixedUpdate() {
    if (!_enabled) return;
    SpawnObjects();
    MoveObjects();
    DestroyObjects();
}

void MovingPlatformSpawner::SpawnObjects() {
    _timer -= engine::Time::fixedDeltaTime();
    // The wait is drawn afresh after a spawn, with no overshoot carried over, so one step makes at
    // most one object.
    if (!(_timer < 0) || !_template) return;
    engine::Vector3 offset;
    engine::Vector3 turn;
    for (int axis = 0; axis < 3; ++axis) {
        offset[axis] = engine::Random::Range(-_posOffset[axis], _posOffset[axis]);
        turn[axis] = engine::Random::Range(-_rotOffset[axis], _rotOffset[axis]);
    }
    // The position offset is along world axes, while the random turn is applied in the spawner's
    // own frame.
    engine::GameObject* object =
        engine::Instantiate(*_template, transform().position() + offset,
                            transform().rotation() * engine::math::Euler(turn), &transform());
    if (object) _objects.emplace_back(object);
    ResetTimer();
}

void MovingPlatformSpawner::MoveObjects() {
    const engine::GameObject* goal = _goalTransform.Get();
    // Read again at each step, so a goal that moves is followed; a goal that is gone falls back to
    // the vector.
    _targetPos = goal ? goal->transform().position() : transform().position() + _goalVector;
    const float step = _objectSpeed * engine::Time::fixedDeltaTime();
    for (const engine::Ref<engine::GameObject>& ref : _objects)
        if (engine::GameObject* object = ref.Get())
            object->transform().SetPosition(
                engine::math::MoveTowards(object->transform().position(), _targetPos, step));
}

void MovingPlatformSpawner::DestroyObjects() {
    // Backwards, so that erasing an entry doesn't shift those still to be visited.
    for (size_t i = _objects.size(); i-- > 0;) {
        engine::GameObject* object = _objects[i].Get();
        // One destroyed by something else leaves the list quietly.
        if (object && !(glm::distance(object->transform().position(), _targetPos) < kArrivalDistance))
            continue;
        if (object) engine::Destroy(object);
        _objects.erase(_objects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
