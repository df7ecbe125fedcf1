#include "story/activities/minigame_scoot.h"

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/actor/actor_water.h"
#include "player/movement/actor_movement.h"
#include "player/traversal/actor_scooter.h"
#include "story/activities/minigames.h"
#include "story/activities/peaceful_mode.h"
#include "story/missions/mission_timer.h"

namespace {
constexpr const char* kCountdownTag = "Scoot Countdown";
constexpr float kSnap = -1;  // smoothing at or below zero turns at once
}  // namespace

void Minigame_Scoot::Initialize() {
    Minigame::Initialize();
    PeacefulMode::Enable();
    _countdownTimer = kCountdownSeconds;
    engine::Vector3 linePosition(0, 0, 0);
    float lineYaw = 0;
    if (const engine::GameObject* line = _startingPosition.Get()) {
        linePosition = line->transform().position();
        lineYaw = engine::math::YawOf(line->transform().forward());
    } else {
        engine::Log::Error(
            "Minigame_Scoot on \"{}\" has no start line; the players are held where they stand.",
            gameObject().name());
    }
    _motionSource =
        std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr, MovementPriorityLevel::Cutscene,
                                         MovementSource::MotionType::Override, kCountdownTag);
    _rotationSource =
        std::make_unique<RotationSource>(lineYaw, RotationPriorityLevel::Cutscene, kCountdownTag, kSnap);
    for (const engine::Ref<Actor>& held : Actor_Player::players()) {
        Actor* player = held.Get();
        if (!player) continue;
        if (Actor_Movement* mover = player->GetBehaviour<Actor_Movement>()) {
            mover->movementGroup().AddMovementSource(_motionSource.get());
            mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
        }
        if (_startingPosition)
            if (Actor_Teleport* teleport = player->GetBehaviour<Actor_Teleport>())
                teleport->Teleport(linePosition, lineYaw, true, false);
        if (Actor_Scooter* scooter = player->GetBehaviour<Actor_Scooter>()) scooter->EnableScooter();
    }
    for (const engine::Ref<Actor>& held : Actor_Player::players())
        if (const Actor* player = held.Get())
            if (Actor_Water* water = player->GetBehaviour<Actor_Water>())
                water->fallResetEvent().AddListener(this, &Minigame_Scoot::FallReset);
}

void Minigame_Scoot::EnableScooters() {
    for (const engine::Ref<Actor>& held : Actor_Player::players())
        if (const Actor* player = held.Get())
            if (Actor_Scooter* scooter = player->GetBehaviour<Actor_Scooter>()) scooter->EnableScooter();
}

void Minigame_Scoot::Update() {
    // Only the running race counts down: one not yet started, or ended and waiting for the frame's
    // end to be removed, must not start its timer.
    if (Minigames::currentMinigame() != this) return;
    _countdownTimer = engine::math::MoveTowards(_countdownTimer, kCountdownFloor, engine::Time::deltaTime());
    if (!_scooterEnabled && engine::TimeExceeds(kScooterOutAt, _countdownTimer)) {
        EnableScooters();
        _scooterEnabled = true;
    }
    if (!_timerStarted && engine::TimeExceeds(0, _countdownTimer)) {
        _timerStarted = true;
        if (Mission_Timer* timer = _timer.Get()) timer->ActivateTimer();
        ReleasePlayers();
    }
}

void Minigame_Scoot::ReleasePlayers() {
    _motionSource.reset();  // a request leaves every group when it is deleted
    _rotationSource.reset();
}

void Minigame_Scoot::StopTimer() {
    // Stopped, not ended: the timer's over triggers would raise the cancel event of a race that ends.
    if (Mission_Timer* timer = _timer.Get()) timer->PauseTimer();
}

void Minigame_Scoot::FallReset() {
    // Through the registry, which also removes the race; a race that is no longer current (ending
    // this frame) leaves whatever runs now alone.
    if (Minigames::currentMinigame() == this) Minigames::CancelCurrentMinigame();
}

void Minigame_Scoot::Complete() {
    Minigame::Complete();
    PeacefulMode::Disable();
    StopTimer();
    ReleasePlayers();
}

void Minigame_Scoot::Cancel() {
    Minigame::Cancel();
    PeacefulMode::Disable();
    StopTimer();
    ReleasePlayers();
}
