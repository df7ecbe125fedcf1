#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/events/secure_event.h"
#include "player/movement/actor_player_movement_control.h"

class Actor_RailGrind;
class Actor_SuperSpeed;
class GrindRail;

// The speed form's movement control. At super speed's first tier the stick steers a heading with
// momentum: held, the form runs at full super speed toward a smoothed heading; released, it coasts
// to a stop over a second; pushed again from a stop it takes the stick's direction at once and
// raises takeOffEvent. After every rail grind the stick's velocity starts at the rail's exit
// direction at running speed and blends back to the stick over 1.5 s, so the form keeps the rail's
// momentum. Otherwise it is the player movement control.
class Actor_ZipwingMovementControl : public Actor_PlayerMovementControl {
public:
    static constexpr float kSuperSpeed = 30;             // m/s at full throttle
    static constexpr float kStoppedBelow = 0.2f;         // throttle under which the form has stopped
    static constexpr float kSteerSmoothing = 0.2f;       // seconds: the heading's damped turn
    static constexpr float kRailMomentumSeconds = 1.5f;  // the blend from the rail's exit back to the stick
    static constexpr float kExitStickBend = 0.2f;        // stick length past which it bends the exit

    // ---- Queries ----------------------------------------------------------------------------------
    float superSpeedSpeed() const { return _superSpeedSpeed; }  // the super-speed throttle, 0..1
    bool stopped() const { return _stopped; }
    float currentRotation() const { return _currentRotation; }  // degrees: 0 along the stick's up
    const engine::Vector3& currentMoveForward() const { return _currentMoveForward; }  // in the stick's space
    const engine::Vector3& lastGrindForward() const { return _lastGrindForward; }      // world space
    float timeSinceGrinding() const { return _timeSinceGrinding; }                     // seconds, toward 10
    Corvo::Common::Utility::SecureEvent<>& takeOffEvent() { return _takeOffEvent; }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // the base's; no grind yet
    void AssignActorReferences(Actor* newActor) override;  // the base's, the rail grind and super speed

protected:
    void MovementControl() override;  // super-speed steering or the base's, then the rail momentum

private:
    bool SuperSpeedFirstTier() const;
    void GrindEndedReceived(GrindRail* rail);

    engine::Ref<Actor_RailGrind> _railGrind;
    engine::Ref<Actor_SuperSpeed> _superSpeed;
    engine::Vector3 _lastGrindForward{0, 0, 0};  // world space: the exit direction of the last grind
    float _timeSinceGrinding = 100;              // seconds; moves toward 10
    engine::Vector3 _currentMoveForward{0, 0, 0};
    bool _stopped = false;
    float _rotationVelocity = 0;  // degrees per second: the damped heading's state
    float _currentRotation = 0;   // degrees
    float _superSpeedSpeed = 0;   // 0..1
    Corvo::Common::Utility::SecureEvent<> _takeOffEvent;
};
