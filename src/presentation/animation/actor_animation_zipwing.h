#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "presentation/animation/actor_animation_fighter.h"

class Actor_RailGrind;
class Actor_SuperSpeed;
class Actor_ZipwingMovementControl;

// The speed form's driver: the fighter's work, plus the rail grind and super speed as flags, the
// model tilted along a rail's climb, and at the first tier of super speed a model that faces where
// the body travels and leans with the ground under it.
//
// Animator names it adds: "Zipwing/RailGrinding" and "Zipwing/SuperSpeed" (flags, every frame;
// cleared when the form is taken off), "Zipwing/SuperSpeedIdleToRun" (real, every frame, the
// super-speed throttle eased in 0.2 s) and "Zipwing/FailSuperSpeed" (trigger).
class Actor_Animation_Zipwing : public Actor_Animation_Fighter {
public:
    static constexpr float kTiltRate = 16;             // per second: the rail tilt's slerp
    static constexpr float kIdleToRunSeconds = 0.2f;   // a full swing of "Zipwing/SuperSpeedIdleToRun"
    static constexpr float kTravelHeadingSpeed = 1;    // m/s across the ground: slower keeps the heading
    static constexpr float kGroundAngleLimit = 45;     // degrees of ground pitch or roll followed
    static constexpr float kGroundAngleSmooth = 0.1f;  // seconds, smooth time

    // ---- Authoring --------------------------------------------------------------------------------
    // The object inside the model that tilts along a rail; none: no tilt.
    void SetTiltRotator(engine::GameObject* tiltRotator) { _tiltRotator = tiltRotator; }

    // ---- Queries ----------------------------------------------------------------------------------
    engine::GameObject* tiltRotator() const { return _tiltRotator.Get(); }
    float currentGroundPitchAngle() const { return _currentGroundPitchAngle; }  // degrees
    float currentGroundRollAngle() const { return _currentGroundRollAngle; }    // degrees

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // rail grind, super speed, movement control
    void UpdateBehaviour() override;                       // the fighter's, then grind, tilt, speed
    void TerminateBehaviour() override;                    // the fighter's, then both flags cleared

protected:
    // At the first tier of super speed the model faces the travel and leans with the ground; else
    // the fighter's turn.
    void RotateMesh() override;

private:
    void UpdateRailGrind();
    void UpdateRailTilt();
    void UpdateSuperSpeed();
    void FailSuperSpeedReceived();
    bool FacesTravel() const;

    engine::Ref<engine::GameObject> _tiltRotator;  // authored
    engine::Ref<Actor_RailGrind> _railGrind;       // siblings; each may be none
    engine::Ref<Actor_SuperSpeed> _superSpeed;
    engine::Ref<Actor_ZipwingMovementControl> _zipwingMovementControl;
    float _currentGroundPitchAngle = 0;   // degrees
    float _currentGroundRollAngle = 0;    // degrees
    float _groundPitchAngleVelocity = 0;  // degrees per second, the smoothing's
    float _groundRollAngleVelocity = 0;   // degrees per second, the smoothing's
};
