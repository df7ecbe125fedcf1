/*
 * Drives a runner along a path at a speed chosen from how far the lead player is behind or ahead.
 * Update compares the two path distances and sets a target speed, or resets the chase when they
 * are too far apart. FixedUpdate eases the real speed towards that target and moves the path
 * object. The player's progress advances the checkpoints, while the runner's progress fires the
 * event points. ResetChase puts the runner and the players back at the current checkpoint.
 */
#include "world/movers/chase_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "world/movers/path_object.h"

using Corvo::Common::GameEvents::GameEventManager;

namespace {
// Leaves height out, so a jump or a drop does not count as distance between player and runner.
float GroundDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

void ChaseController::SetPathObject(PathObject* pathObject) {
    _pathObject = pathObject;
}

void ChaseController::SetChaseObject(engine::GameObject* runner) {
    _chaseObject = runner;
}

// Asked again on every update and not only at the start, since the references can become null
// later.
bool ChaseController::Usable() const {
    const PathObject* pathObject = _pathObject.Get();
    return pathObject && pathObject->path() && _chaseObject;
}

void ChaseController::Start() {
    if (const GlobalReferences* globals = GlobalReferences::instance()) {
        if (globals->chaseStartEvent)
            GameEventManager::AddListener(globals->chaseStartEvent.Get(), this,
                                          &ChaseController::StartReceived);
        if (globals->chaseResetEvent)
            GameEventManager::AddListener(globals->chaseResetEvent.Get(), this,
                                          &ChaseController::ResetReceived);
    }
    if (!Usable()) {
        engine::Log::Error(
            "ChaseController on \"{}\": it needs a path object with a path and a runner to move; "
            "the chase will not run. Set its path object and chase object.",
            gameObject().name());
        return;
    }
    if (_checkpoints.empty())
        engine::Log::Error(
            "ChaseController on \"{}\": it has no checkpoints, so falling behind cannot reset the "
            "chase. Give it at least one checkpoint.",
            gameObject().name());
    _pathObject->SetPathDistance(0);
}

// Samples the path every kSampleStep, takes the path point nearest to the player on the ground
// plane and returns that point's distance. The result therefore moves in jumps from point to
// point. Without a path it is 0.
float ChaseController::GetPlayerDistanceOnPath(const Actor& player) const {
    const PathObject* pathObject = _pathObject.Get();
    const engine::PathComponent* path = pathObject ? pathObject->path() : nullptr;
    if (!path) return 0;
    const float length = path->length();
    const int count = path->numPoints();
    const engine::Vector3 position = player.transform().position();
    int nearest = 0;
    float nearestDistance = std::numeric_limits<float>::infinity();
    // Counted in whole steps, so a long path does not drift off the 10 m marks.
    for (int step = 0;; ++step) {
        const float s = kSampleStep * static_cast<float>(step);
        if (!(s < length)) break;
        // Maps a distance to a point index by its share of the length: on a path of length 100
        // with 50 points, s = 30 gives index 15. This takes the points as evenly spaced, but only
        // to choose samples; the returned distance comes from the path's own cumulative lengths.
        const int index =
            static_cast<int>(engine::math::RoundHalfToEven(s / length * static_cast<float>(count)));
        // Rounding can reach count near the end: with length 100.5 and 50 points, s = 100 gives
        // 49.75, which rounds to 50, one past the last point.
        if (index < 0 || index >= count) continue;
        const float distance = GroundDistance(position, path->GetPoint(index));
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = index;
        }
    }
    return path->GetCumulativeLength(nearest);
}

bool ChaseController::IsVeryClose(const Actor& player) const {
    const engine::GameObject* runner = _chaseObject.Get();
    return runner &&
           GroundDistance(player.transform().position(), runner->transform().position()) < kVeryCloseDistance;
}

void ChaseController::Update() {
    if (!Usable()) return;
    PathObject& pathObject = *_pathObject;
    const float d = pathObject.distanceOnPath();
    if (d >= pathObject.path()->length() - kEndMargin) _reachedEnd = true;

    // Zero unless a case below sets it, so with no player, an inactive chase or a reached end the
    // runner eases to a stop in FixedUpdate.
    _targetSpeed = 0;
    const Actor* player = Actor_Player::leadPlayer();
    if (!player) return;
    const float p = GetPlayerDistanceOnPath(*player);
    const bool veryClose = IsVeryClose(*player);
    if (_reachedEnd || !_chaseActive) return;

    // Tested first, so a player right beside the runner never causes a reset, even when the
    // nearest sampled point puts their path distances far apart.
    if (veryClose) {
        _targetSpeed = _veryFastSpeed;
    } else if (std::fabs(p - d) > _failDistance) {
        // Applies in both directions, to a player too far ahead as well as too far behind.
        ResetChase();
    } else if (GroundDistance(player->transform().position(), _chaseObject->transform().position()) >
               _failDistance) {
        // Catches a player whose path distance matches the runner's but who has strayed from the
        // path.
        ResetChase();
    } else if (p > d) {
        _targetSpeed = _veryFastSpeed;
    } else {
        for (const ChaseSpeed& band : _chaseSpeeds)
            if (d - band.distanceRange.y + kBandMargin < p && p < d - band.distanceRange.x - kBandMargin) {
                _targetSpeed = band.speed;
                break;
            }
    }
    CheckCheckpoints(p);
    CheckEventPoints();
}

void ChaseController::FixedUpdate() {
    if (!Usable()) return;
    const float step = engine::Time::fixedDeltaTime();
    // Runs on the fixed step with that step's length, so the easing and the distance moved agree
    // whatever the frame rate.
    _currentSpeed = engine::math::SmoothDamp(_currentSpeed, _targetSpeed, _currentSpeedVelocity,
                                             kSpeedSmoothTime, std::numeric_limits<float>::infinity(), step);
    _pathObject->MoveAlongPath(_currentSpeed * step);
}

void ChaseController::CheckCheckpoints(float playerDistance) {
    // Starts after the current checkpoint, so a player who turns back does not lose one. A player
    // who passes several at once gets the last of them.
    for (size_t i = static_cast<size_t>(std::max(_checkpointIndex + 1, 0)); i < _checkpoints.size(); ++i)
        if (_checkpoints[i].checkpointDistance <= playerDistance) _checkpointIndex = static_cast<int32_t>(i);
}

void ChaseController::CheckEventPoints() {
    PathObject* pathObject = _pathObject.Get();
    if (!pathObject) return;
    const float d = pathObject->distanceOnPath();
    for (ChaseEventPoint& point : _eventPoints) {
        if (point.triggered || point.pathDistance > d) continue;
        // Marked before the list runs, so an event that leads back here cannot fire the same point
        // again.
        point.triggered = true;
        GameEventManager::ExecuteTriggerList(point.events);
    }
}

void ChaseController::ResetChase() {
    PathObject* pathObject = _pathObject.Get();
    if (!pathObject) return;
    if (_checkpoints.empty()) {
        _noCheckpoint.Error(
            "ChaseController on \"{}\": a reset found no checkpoint to go back to; the runner "
            "carries on. Give the chase at least one checkpoint.",
            gameObject().name());
        return;
    }
    // An index below 0 means no checkpoint has been passed yet; the clamp then resets to the first
    // one.
    const size_t index = static_cast<size_t>(
        std::clamp<int32_t>(_checkpointIndex, 0, static_cast<int32_t>(_checkpoints.size()) - 1));
    const ChaseCheckpoint& checkpoint = _checkpoints[index];
    pathObject->SetPathDistance(checkpoint.resetPathDistance);
    _currentSpeed = 0;
    // SmoothDamp carries its velocity between calls, so clearing the speed alone would let the old
    // acceleration push the runner on after the reset.
    _currentSpeedVelocity = 0;
    for (ChaseEventPoint& point : _eventPoints) {
        // Only fired points beyond the reset distance are undone and can fire again: after a reset
        // to 40, a point at 60 is rearmed, while those at 30 and at exactly 40 stay fired.
        if (!point.triggered || !(point.pathDistance > checkpoint.resetPathDistance)) continue;
        point.triggered = false;
        GameEventManager::ExecuteTriggerList(point.resetEvents);
    }

    const engine::GameObject* target = checkpoint.playerResetPosition.Get();
    // By now the runner and the event points are already reset; only the players' teleport is left
    // out.
    if (!target) {
        engine::Log::Error(
            "ChaseController on \"{}\": checkpoint {} has no player reset position, so the players "
            "stay where they are. Set its reset position.",
            gameObject().name(), index);
        return;
    }
    const engine::Vector3 position = target->transform().position();
    // Only the heading is taken over, so a tilted marker does not tilt the players.
    const float yaw = target->transform().eulerAngles().y;
    // Copied: a teleport's listeners may change who the players are.
    const std::vector<engine::Ref<Actor>> players = Actor_Player::players();
    for (const engine::Ref<Actor>& entry : players)
        if (Actor* player = entry.Get())
            if (Actor_Teleport* teleport = player->GetBehaviour<Actor_Teleport>())
                teleport->Teleport(position, yaw);
}
