/*
 * Arms a proximity check that starts a path mover. Awake subscribes Activate to the mover's
 * restart event, and Activate clears _complete and makes sure the Track routine runs. Track
 * measures player distances each frame until one is near enough, then activates the mover and sets
 * _complete, which ends its loop.
 */
#include "world/movers/move_along_path_activator.h"

#include "engine/core/log.h"
#include "engine/runtime/routines.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "player/actor/actor_player.h"
#include "world/movers/move_along_path.h"

bool MoveAlongPathActivator::tracking() const {
    return engine::Routines::IsRunning(_trackRoutine);
}

void MoveAlongPathActivator::Awake() {
    MoveAlongPath* mover = _pathMover.Get();
    if (!mover) {
        engine::Log::Error(
            "MoveAlongPathActivator on \"{}\" has no path mover to start; it does nothing. "
            "Give it the MoveAlongPath it starts.",
            gameObject().name());
        return;
    }
    mover->restartEvent().AddListener(this, &MoveAlongPathActivator::Activate);
    if (_trackOnAwake) Activate();
}

void MoveAlongPathActivator::Activate() {
    if (!_pathMover) return;
    // Track ends a frame after it fires; if it is armed again before then, clearing this keeps the
    // same routine going.
    _complete = false;
    // A second arming while armed would only check twice a frame.
    if (!tracking()) _trackRoutine = StartRoutine(Track());
}

engine::Routine MoveAlongPathActivator::Track() {
    while (!_complete) {
        const engine::Vector3 here = transform().position();
        for (const engine::Ref<Actor>& player : Actor_Player::players()) {
            const Actor* actor = player.Get();
            // The comparison is strict: at an activation distance of 5, a player exactly 5 metres
            // away does not count, and a distance of 0 matches nobody.
            if (!actor || glm::distance(actor->transform().position(), here) >= _activationDistance) continue;
            if (MoveAlongPath* mover = _pathMover.Get()) mover->Activate();
            _complete = true;
            break;
        }
        co_await engine::NextFrame{};
    }
    _trackRoutine = {};
}
