/*
 * Runs the bob as a single routine: StartBob stops the old one first, so two never move the object
 * together.
 */
#include "foundation/utility/bob.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/runtime/time.h"

void Bob::StartBob() {
    StopBob();
    if (!_obj) {
        engine::Log::Error("Bob on \"{}\": it has no object to move; it does not bob.", gameObject().name());
        return;
    }
    _bobRoutine = StartRoutine(BobRoutine());
}

void Bob::StopBob() {
    if (_bobRoutine) StopRoutine(_bobRoutine);
    _bobRoutine = {};
}

engine::Routine Bob::BobRoutine() {
    _initialPos = _obj->transform().localPosition();
    float phase = 0;
    while (engine::GameObject* object = _obj.Get()) {
        // With a fixed step of 0.02, speed 5 and time scale 1 the phase grows by 0.1 a frame, so a
        // full wave takes about 63 frames.
        phase += engine::Time::fixedDeltaTime() * _speed * engine::Time::timeScale();
        object->transform().SetLocalPosition(
            {_initialPos.x, _initialPos.y + std::sin(phase) * _distance, _initialPos.z});
        co_await engine::NextFrame{};
    }
}
