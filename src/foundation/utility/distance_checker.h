#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"

// Watches the straight-line distance from a target object to the player and raises InRange when
// the player comes within the threshold (exactly at it counts as in range) and OutOfRange when he
// leaves it. Only changes are raised: a player out of range when checking begins raises nothing.
//
// Idle until Init and after Stop; a later Init resumes with the state it had. When Init finds no
// player yet (its caller's scene started first) it keeps looking, once a frame, until one exists.
// A player or target that is destroyed stops the checking; nothing is raised for it.
class DistanceChecker : public engine::Component {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    void SetTargetLocation(engine::GameObject* target) { _targetLocation = target; }

    // ---- Commands ---------------------------------------------------------------------------------
    // Clears the stop, takes the threshold (units) and finds the player: the actor of the first local
    // player behaviour in the scene. The last reported state is kept.
    void Init(float distance);
    void Stop() { _stop = true; }

    // ---- Events (listeners in the order added) ----------------------------------------------------
    Corvo::Common::Utility::SecureEvent<>& InRange() { return _inRangeEvent; }
    Corvo::Common::Utility::SecureEvent<>& OutOfRange() { return _outOfRangeEvent; }

private:
    void Update() override;
    void FindPlayer();

    engine::Ref<engine::GameObject> _targetLocation;   // authored: whose position is measured
    engine::Ref<engine::GameObject> _playerTransform;  // the player actor's object (its transform)
    float _targetDistance = 0;                         // units
    bool _inRange = false;                             // the last state reported
    bool _stop = false;
    bool _seekingPlayer = false;  // Init found no player: look again each frame
    Corvo::Common::Utility::SecureEvent<> _inRangeEvent;
    Corvo::Common::Utility::SecureEvent<> _outOfRangeEvent;
};
