/*
 * Sets a path mover's speed every frame from the distances between this object and the players.
 * Start notes the mover's own speed as the base, hooks up the events and starts ChaseRoutine,
 * which works out _speedMult and hands it to the mover. Checkpoint events store a path distance in
 * _savedDist, and respawn events restart the mover from it. When the mover completes its path,
 * Deactivate ends the routine.
 */
#include "world/movers/chase_object_along_path.h"

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "story/missions/check_point_set.h"
#include "story/missions/trigger_object_check_point.h"
#include "world/movers/move_along_path.h"

void ChaseObjectAlongPath::SetDistances(float minDistance, float maxDistance) {
    _minDistance = minDistance;
    _maxDistance = maxDistance;
}

void ChaseObjectAlongPath::SetPathMover(MoveAlongPath* mover) {
    _pathMover = mover;
}

void ChaseObjectAlongPath::SetCheckpointSet(CheckPointSet* set) {
    _checkpointSet = set;
}

void ChaseObjectAlongPath::SetWaypoint(engine::GameObject* waypoint) {
    _waypoint = waypoint;
}

bool ChaseObjectAlongPath::active() const {
    return engine::Routines::IsRunning(_chaseRoutine);
}

void ChaseObjectAlongPath::Start() {
    MoveAlongPath* mover = _pathMover.Get();
    if (!mover) {
        engine::Log::Error(
            "ChaseObjectAlongPath on \"{}\": it has no path mover to drive; the pursuit will not "
            "run. Set its path mover.",
            gameObject().name());
        return;
    }
    if (_minDistance == 1)
        engine::Log::Error(
            "ChaseObjectAlongPath on \"{}\": a near distance of exactly 1 m leaves no range to "
            "speed up over; a player inside it gives the top speed at once. Use another distance.",
            gameObject().name());
    // Read once: this is the speed that easing returns to. _speedMult holds a speed in m/s, not a
    // factor, and is written to the mover each frame, replacing a speed set on it elsewhere.
    _startSpeed = _speedMult = mover->currentSpeed();
    if (CheckPointSet* set = _checkpointSet.Get()) {
        set->checkPointEvent().AddListener(this, &ChaseObjectAlongPath::CheckPointReached);
        set->respawnEvent().AddListener(this, &ChaseObjectAlongPath::Respawn);
    }
    mover->completeEvent().AddListener(this, &ChaseObjectAlongPath::Deactivate);
    Activate();
}

void ChaseObjectAlongPath::Activate() {
    // The active check keeps a second routine from starting and overwriting the handle of the
    // first.
    if (active() || !_pathMover) return;
    _chaseRoutine = StartRoutine(ChaseRoutine());
    if (engine::GameObject* waypoint = _waypoint.Get()) waypoint->SetActive(true);
}

void ChaseObjectAlongPath::Deactivate() {
    if (!active()) return;
    StopRoutine(_chaseRoutine);
    _chaseRoutine = {};
    if (engine::GameObject* waypoint = _waypoint.Get()) waypoint->SetActive(false);
}

// Linear from the start speed at _minDistance to the top speed at 1 m. With a start speed of 4, a
// factor of 2 and a near distance of 10: 10 m gives 4, 5.5 m gives 6, 1 m gives 8, and 0 m about
// 8.4.
float ChaseObjectAlongPath::SpeedWhenNear(float distance) const {
    const float top = _startSpeed * _maxSpeedMult;
    if (_minDistance == 1) return top;  // no range to map over: it would divide by zero
    // Not clamped: inside a metre the speed goes on rising.
    return _startSpeed + (top - _startSpeed) * (_minDistance - distance) / (_minDistance - 1);
}

engine::Routine ChaseObjectAlongPath::ChaseRoutine() {
    for (;;) {
        MoveAlongPath* mover = _pathMover.Get();
        if (!mover) co_return;
        // Cleared each frame, so easing resumes on the first frame with no player inside
        // _minDistance.
        _speedingUp = false;
        // Copied: a respawn's teleports may change who the players are.
        const std::vector<engine::Ref<Actor>> players = Actor_Player::players();
        for (const engine::Ref<Actor>& entry : players) {
            const Actor* player = entry.Get();
            if (!player) continue;
            _curDist = glm::distance(transform().position(), player->transform().position());
            if (_curDist < _minDistance) {
                _speedMult = SpeedWhenNear(_curDist);
                _speedingUp = true;
            } else if (CheckPointSet* set = _checkpointSet.Get(); set && _curDist > _maxDistance) {
                set->InvokeRespawn();
                Deactivate();
                co_return;
            }
        }
        // Speeding up is immediate but slowing down is gradual: from 8 back to 4 m/s takes four
        // seconds at 1 m/s per second. MoveTowards stops at the target without overshooting.
        if (!_speedingUp)
            _speedMult =
                engine::math::MoveTowards(_speedMult, _startSpeed, kEaseBackRate * engine::Time::deltaTime());
        mover->AdjustSpeed(_speedMult);
        co_await engine::NextFrame{};
    }
}

void ChaseObjectAlongPath::CheckPointReached() {
    const CheckPointSet* set = _checkpointSet.Get();
    const MoveAlongPath* mover = _pathMover.Get();
    const TriggerObject_CheckPoint* checkpoint = set ? set->currentCheckpoint() : nullptr;
    if (!mover || !checkpoint) return;
    // Adding the near distance puts the restart ahead of the checkpoint: one nearest to path
    // distance 120 saves 130 when _minDistance is 10. Before any checkpoint is reached the saved
    // distance is 0.
    _savedDist = mover->GetClosestDistanceAlongPath(checkpoint->transform().position()) + _minDistance;
}

void ChaseObjectAlongPath::Respawn() {
    // Needed first, because Activate does nothing while a routine runs. _speedMult is not reset,
    // so the new routine carries on from the last speed and eases from there.
    Deactivate();
    if (MoveAlongPath* mover = _pathMover.Get()) mover->Restart(_savedDist);
    Activate();
}
