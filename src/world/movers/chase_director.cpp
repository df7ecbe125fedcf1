/*
 * Sends a path follower along a list of paths in turn and watches its straight-line distance to
 * the player. After a delay, FirstChaseCall finds the player and calls StartChase, which moves the
 * follower, listens for its stop and starts the per-frame CheckDistance routine. A stop heard this
 * way runs TryNext, which takes the next path or ends the check. Two indices are kept apart:
 * _currentPathIndex is the path being run, _playerCheckPoint the one a reset returns to, and only
 * ResetToCurrentCheckpoint copies the second into the first.
 */
#include "world/movers/chase_director.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/extension_functions.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/movement/custom_character_controller.h"
#include "world/movers/morvane_controller.h"
#include "world/movers/path_follower_obj.h"
#include "world/movers/reset_checkpoint_trigger.h"

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventManager;

void ChaseDirector::SetFollower(PathFollowerObj* follower) {
    _follower = follower;
}

void ChaseDirector::SetChasePaths(const std::vector<engine::PathComponent*>& paths) {
    _chasePaths.assign(paths.begin(), paths.end());
}

void ChaseDirector::SetCheckPointEvent(Corvo::Common::GameEvents::GameEventData* event) {
    _checkPointEvent = event;
}

void ChaseDirector::SetMorvaneController(MorvaneController* controller) {
    _morvaneController = controller;
}

void ChaseDirector::SetFallTriggers(const std::vector<ResetCheckpointTrigger*>& triggers) {
    _fallTriggers.assign(triggers.begin(), triggers.end());
}

void ChaseDirector::SetDistances(float fastThreshold, float slowThreshold, float failDistance) {
    _fastDistanceThreshold = fastThreshold;
    _slowDistanceThreshold = slowThreshold;
    _failDistance = failDistance;
}

bool ChaseDirector::Usable() const {
    return _follower && !_chasePaths.empty();
}

bool ChaseDirector::checkingDistance() const {
    return engine::Routines::IsRunning(_distanceCheck);
}

void ChaseDirector::Start() {
    // Done before the check below, so the volumes are off even when the chase cannot start;
    // FirstChaseCall turns them on.
    SetFallTriggersActive(false);
    if (!Usable()) {
        engine::Log::Error(
            "ChaseDirector on \"{}\": it needs the villain's path follower and at least one chase "
            "path; the chase will not start. Set its follower and paths.",
            gameObject().name());
        return;
    }
    Init();
}

void ChaseDirector::SetFallTriggersActive(bool active) {
    for (const engine::Ref<ResetCheckpointTrigger>& entry : _fallTriggers)
        if (ResetCheckpointTrigger* volume = entry.Get()) volume->gameObject().SetActive(active);
}

void ChaseDirector::Init() {
    WaitAndCall(kStartDelay, [this] { FirstChaseCall(); });
}

void ChaseDirector::WaitAndCall(float seconds, std::function<void()> callback) {
    StartRoutine(WaitRoutine(seconds, std::move(callback)));
}

// The callback is taken by value so that the coroutine keeps its own copy; a reference would
// dangle once WaitAndCall returns at the first wait.
engine::Routine ChaseDirector::WaitRoutine(float seconds, std::function<void()> callback) {
    co_await engine::WaitSeconds{seconds};
    if (callback) callback();
}

void ChaseDirector::FirstChaseCall() {
    SetFallTriggersActive(true);
    // With no event set, _playerCheckPoint stays at 0 unless SetCheckPoint is called directly, and
    // resets go back to the first path.
    if (GameEventData* event = _checkPointEvent.Get())
        GameEventManager::AddListener(event, this, &ChaseDirector::UpdatePathIndex);
    const Actor_Player* player = engine::FindObjectOfType<Actor_Player>();
    const Actor* actor = player ? player->actor() : nullptr;
    if (!actor) {
        engine::Log::Error("ChaseDirector on \"{}\": there is no player to chase; the villain stays put.",
                           gameObject().name());
        return;
    }
    _playerTransform = &actor->gameObject();
    StartChase();
}

void ChaseDirector::StartChase() {
    PathFollowerObj* follower = _follower.Get();
    if (!follower) return;
    // TryNext leaves the index equal to the number of paths after the last one, so a direct call
    // then stops here; a reset sets the index back in range first.
    if (_currentPathIndex < 0 || static_cast<size_t>(_currentPathIndex) >= _chasePaths.size()) {
        engine::Log::Error(
            "ChaseDirector on \"{}\": there is no chase path {} (it has {}); the chase does not "
            "start.",
            gameObject().name(), _currentPathIndex, _chasePaths.size());
        return;
    }
    // Runs on a first start and after a reset, but not when TryNext moves on to another path.
    for (const engine::Ref<ResetCheckpointTrigger>& entry : _fallTriggers)
        if (ResetCheckpointTrigger* volume = entry.Get()) volume->ReArm();
    follower->MoveMe(_chasePaths[static_cast<size_t>(_currentPathIndex)].Get());
    follower->StopMoving().AddListener(this, &ChaseDirector::TryNext);
    // Ends any earlier check first, so that one routine runs and _distanceCheck refers to it.
    StopChecking();
    _distanceCheck = StartRoutine(CheckDistance());
}

// Sets the speed state anew each frame while both objects exist. With the default 5, 15 and 30 m:
// 4 m gives fast, 5 to 15 m inclusive normal, 20 m slow, and 31 m slow followed by a reset.
engine::Routine ChaseDirector::CheckDistance() {
    for (;;) {
        const PathFollowerObj* follower = _follower.Get();
        const engine::GameObject* player = _playerTransform.Get();
        if (follower && player) {
            const float d = glm::distance(follower->transform().position(), player->transform().position());
            PathFollowerObj* villain = _follower.Get();
            if (d > _slowDistanceThreshold) {
                villain->SetSpeedState(PathFollowerObj::SpeedState::slow);
                // Tested only beyond the slow threshold, so a fail distance set below that
                // threshold takes effect at the slow threshold instead.
                if (d > _failDistance) {
                    // The reset starts a fresh check; this one ends here.
                    ResetToCurrentCheckpoint();
                    co_return;
                }
            } else {
                villain->SetSpeedState(d < _fastDistanceThreshold ? PathFollowerObj::SpeedState::fast
                                                                  : PathFollowerObj::SpeedState::normal);
            }
        }
        co_await engine::NextFrame{};
    }
}

void ChaseDirector::StopChecking() {
    if (engine::Routines::IsRunning(_distanceCheck)) StopRoutine(_distanceCheck);
    _distanceCheck = {};
}

void ChaseDirector::TryNext() {
    PathFollowerObj* follower = _follower.Get();
    if (!follower) return;
    // With three paths the index goes 0, 1, 2 and then 3, which is past the end, so the check
    // stops and the listener is dropped.
    ++_currentPathIndex;
    if (static_cast<size_t>(_currentPathIndex) < _chasePaths.size()) {
        // Rewound before the move, so the follower does not carry the position it reached on the
        // finished path into the next one.
        follower->SetPathPos(0);
        follower->MoveMe(_chasePaths[static_cast<size_t>(_currentPathIndex)].Get());
        return;
    }
    StopChecking();
    follower->StopMoving().RemoveListener(this, &ChaseDirector::TryNext);
}

// Moves only the checkpoint, in spite of its name: the path being run goes on, and the new index
// matters at the next reset. Events with another ID are ignored.
void ChaseDirector::UpdatePathIndex(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    if (payload.GetString("ID") != kPlayerID) return;
    SetCheckPoint(payload.GetInt(kCheckPointIndexName));
}

// Keeps _playerCheckPoint a valid index into _chasePaths, which ResetToCurrentCheckpoint relies on
// when it indexes without a check. A lower index than the present one is accepted too.
void ChaseDirector::SetCheckPoint(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= _chasePaths.size()) {
        engine::Log::Error(
            "ChaseDirector on \"{}\": checkpoint {} has no chase path (it has {}); the checkpoint "
            "stays {}.",
            gameObject().name(), index, _chasePaths.size(), _playerCheckPoint);
        return;
    }
    _playerCheckPoint = index;
}

void ChaseDirector::ResetMission() {
    // Must come before the reset, which reads _playerCheckPoint.
    SetCheckPoint(0);
    ResetToCurrentCheckpoint();
}

void ChaseDirector::ResetToCurrentCheckpoint() {
    if (MorvaneController* controller = _morvaneController.Get()) controller->Reset();
    StopChecking();
    PathFollowerObj* follower = _follower.Get();
    if (!follower || _chasePaths.empty()) return;
    // Removed before StopMe, so that a stop raised by it cannot reach TryNext and advance the
    // index. StartChase adds the listener again.
    follower->StopMoving().RemoveListener(this, &ChaseDirector::TryNext);
    follower->StopMe();
    _currentPathIndex = _playerCheckPoint;
    // If the player or the path is gone, the teleport is skipped but the follower is still rewound
    // and the chase restarted.
    if (engine::GameObject* player = _playerTransform.Get())
        if (const engine::PathComponent* path = _chasePaths[static_cast<size_t>(_currentPathIndex)].Get()) {
            const engine::Vector3 start = path->GetPointAtDistance(0, engine::EndOfPath::Stop);
            // Collision off for the move, so nothing on the way catches him, and on again.
            if (auto* custom = player->GetComponent<CustomCharacterController>()) {
                custom->DisableColliders();
                player->transform().SetPosition(start);
                custom->EnableColliders();
            } else if (auto* controller = player->GetComponent<engine::CharacterController>()) {
                Corvo::Common::Utility::ExtensionFunctions::Teleport(*controller, start);
            } else {
                player->transform().SetPosition(start);
            }
        }
    // StartChase does not rewind the follower itself, so it is done here.
    follower->SetPathPos(0);
    StartChase();
}
