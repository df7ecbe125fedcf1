#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

class Actor_Camera;
class Actor_Camera2;
class Actor_FlameBoost;
class Actor_Grapple;
class Actor_Input;
class Actor_Movement;
class Actor_Water;

// Turns a player's move stick and jump button into the character's permanent "User Input"
// requests: every frame a walking or running velocity relative to the camera's heading (one
// additive movement request), a yaw along the stick (one yaw request) and the mover's speed class;
// a jump on the button's press. Everything else that moves the player outranks these requests by
// priority instead of switching this behaviour off.
//
// The velocity's size depends only on the speed class and the modifiers, never on how far the stick
// is pushed. Below the walking threshold the yaw request keeps its last value, so the character
// keeps facing where it last went.
class Actor_PlayerMovementControl : public ActorBehaviour {
public:
    static constexpr float kWalkThreshold = 0.15f;  // stick length from which the character walks
    static constexpr float kRunThreshold = 0.75f;   // ... and runs
    static constexpr float kIdleCap = 1000;         // seconds: timeSinceMove stops here

    Actor_PlayerMovementControl();
    ~Actor_PlayerMovementControl() override;

    // ---- Queries ----------------------------------------------------------------------------------
    float timeSinceMove() const { return _timeSinceMove; }  // game seconds of an idle stick, capped
    MovementSource* userInputMovement() const { return _userInputMovement.get(); }  // none once cleared
    RotationSource* userInputRotation() const { return _userInputRotation.get(); }  // none once cleared
    engine::Transform* cameraYawRotator() const;  // maps the stick onto the ground plane; may be none
    float movementSpeedModifier() const { return _movementSpeedModifier; }
    float jumpHeightModifier() const { return _jumpHeightModifier; }
    float stopOnLandTimer() const { return _stopOnLandTimer; }

    // ---- Commands ---------------------------------------------------------------------------------
    // Replaces the heading the stick is read against (until the next AssignActorReferences).
    void OverrideYawRotator(engine::Transform* newRotator);

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // siblings, mover events, the yaw rotator
    void InitializeBehaviour(Actor* newActor) override;    // joins the mover's groups
    void UpdateBehaviour() override;                       // movement, jump, then rotation
    void TerminateBehaviour() override;                    // ClearSources

    // ---- Authoring --------------------------------------------------------------------------------
    void SetJumpPower(float metresPerSecond) { _jumpPower = metresPerSecond; }
    void SetWalkSpeed(float metresPerSecond) { _walkSpeed = metresPerSecond; }
    void SetRunSpeed(float metresPerSecond) { _runSpeed = metresPerSecond; }
    void SetStopOnLand(bool stopOnLand) { _stopOnLand = stopOnLand; }

    static const Gate kMoveGate;  // the states that hold him still

protected:
    // Steps for subclasses, in call order.
    virtual void MovementControl();
    virtual void JumpingControl();
    virtual void RotationControl();
    virtual void InputYawAlignReceived(float yawRotation);  // degrees: the facing an ability or teleport left
    virtual void LandReceived();                            // a big landing
    virtual void ClearSources();                            // destroys both requests; again: nothing
    virtual bool CanMove() const;                           // false while a state of kMoveGate holds

    // Processed move axis of the character action set; zero without input.
    engine::Vector2 MoveAxis() const;
    // The axis as (x, 0, y) turned from the yaw rotator's space into world space; `fallback` is used
    // when there is no rotator.
    engine::Vector3 StickToWorld(const engine::Vector2& axis, const engine::Transform* fallback) const;

    void SetMovementSpeedModifier(float modifier) { _movementSpeedModifier = modifier; }
    void SetJumpHeightModifier(float modifier) { _jumpHeightModifier = modifier; }

    float _jumpPower = 8;      // m/s of upward speed before the modifier
    float _walkSpeed = 2.5f;   // m/s
    float _runSpeed = 6;       // m/s, before the modifier
    bool _stopOnLand = false;  // hold the character still for a moment after a big landing

    // Siblings; any may be none.
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Camera> _cameraOld;  // the older rig
    engine::Ref<Actor_Camera2> _camera;
    engine::Ref<Actor_Water> _water;
    engine::Ref<Actor_FlameBoost> _flameBoost;
    engine::Ref<Actor_Grapple> _grapple;

private:
    std::unique_ptr<MovementSource> _userInputMovement;  // built with the behaviour; none once cleared
    std::unique_ptr<RotationSource> _userInputRotation;
    engine::Ref<engine::GameObject> _cameraYawRotator;  // the rotator transform's object
    float _stopOnLandTimer = 100;      // climbs toward 10; speed is scaled by it clamped to [0, 1]
    float _movementSpeedModifier = 1;  // multiplies the running speed
    float _jumpHeightModifier = 1;     // multiplies the jump power
    float _timeSinceMove = 0;          // game seconds
};
