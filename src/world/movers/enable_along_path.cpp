/*
 * Applies a list of on/off switches as a path mover's distance grows. Enabling clears the done
 * flags, subscribes to the mover's restart event and starts a routine that compares distances each
 * frame. The flags are shared: the routine sets them as it switches, and a restart recomputes them
 * from the mover's new distance.
 */
#include "world/movers/enable_along_path.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "world/movers/move_along_path.h"

bool EnableAlongPath::IsDone(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _enabled.size() && _enabled[static_cast<size_t>(index)];
}

void EnableAlongPath::OnEnable() {
    // Switching the component off leaves its routine running; one watch is enough.
    StopRoutine(_watchRoutine);
    _enabled.assign(_objects.size(), false);
    MoveAlongPath* mover = _path.Get();
    if (!mover) {
        engine::Log::Error(
            "EnableAlongPath on \"{}\" has no path mover to follow; it switches nothing. "
            "Give it the MoveAlongPath whose distance it watches.",
            gameObject().name());
        return;
    }
    if (_objects.empty())
        engine::Log::Warning("EnableAlongPath on \"{}\" has no objects to switch.", gameObject().name());
    mover->restartEvent().AddListener(this, &EnableAlongPath::Restart);
    _watchRoutine = StartRoutine(Watch());
}

void EnableAlongPath::Restart() {
    const MoveAlongPath* mover = _path.Get();
    if (!mover) return;
    // With pairs at 10, 30 and 50, a restart at 30 marks the first two done and leaves the one at
    // 50 to switch.
    for (size_t i = 0; i < _objects.size() && i < _enabled.size(); ++i)
        _enabled[i] = _objects[i].distance <= mover->currentDistance();
}

engine::Routine EnableAlongPath::Watch() {
    while (true) {
        const MoveAlongPath* mover = _path.Get();
        if (!mover) co_return;
        for (size_t i = 0; i < _objects.size(); ++i) {
            if (_enabled[i] || _objects[i].distance > mover->currentDistance()) continue;
            if (engine::GameObject* object = _objects[i].Go.Get()) object->SetActive(_objects[i].state);
            // Marked done even when the object is gone, so the pair is not looked at again each
            // frame.
            _enabled[i] = true;
        }
        co_await engine::NextFrame{};
    }
}
