#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "story/activities/minigame.h"

class Actor;
class Mission_EventsCheckpointRace;
class Mission_Timer;

// The scooter race: every player is held at the start line on his scooter through a three-second
// countdown, then the race timer starts and the players may go. Peaceful mode keeps ambient enemies
// away. The race's own code never completes it: the course's win triggers and the timer's over
// triggers raise the shared complete and cancel events. A fall into water cancels it for everyone,
// through the registry.
class Minigame_Scoot : public Minigame {
public:
    static constexpr float kCountdownSeconds = 3;
    static constexpr float kScooterOutAt = 2.5f;  // countdown seconds left when the scooters come out again
    static constexpr float kCountdownFloor = -10;

    // ---- Registry calls (each calls the base first) -----------------------------------------------
    void Initialize() override;  // peaceful mode; every player held at the line on his scooter
    void Cancel() override;      // peaceful mode off, the timer stopped, the players let go
    void Complete() override;    // likewise

    // ---- Queries ----------------------------------------------------------------------------------
    float countdownTimer() const { return _countdownTimer; }  // game seconds: 3 down to -10
    bool timerStarted() const { return _timerStarted; }
    bool scooterEnabled() const { return _scooterEnabled; }
    bool holdingPlayers() const { return _motionSource != nullptr; }

    // ---- Authoring --------------------------------------------------------------------------------
    engine::Ref<Mission_EventsCheckpointRace> _checkpointRace;
    engine::Ref<Mission_Timer> _timer;
    engine::Ref<engine::GameObject> _startingPosition;  // the start line: its position and yaw

private:
    void Update() override;
    void EnableScooters();
    void ReleasePlayers();  // destroys both countdown tokens
    void StopTimer();
    void FallReset();  // a player fell into water

    bool _timerStarted = false;
    bool _scooterEnabled = false;
    std::unique_ptr<MovementSource> _motionSource;    // shared by every player's mover
    std::unique_ptr<RotationSource> _rotationSource;  // likewise
    float _countdownTimer = kCountdownSeconds;
};
