#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_data.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

class Actor_Dodge;
class Actor_Input;
class Actor_MovementOld;
class Actor_Targeting;
namespace Corvo::Common::GameEvents {
class GameEventInfo;
}

// The stick control of the older mover: the move stick, relative to the camera's yaw rotator, eases
// the "User Input" Override request toward a walking, running or sprinting velocity at a rate that
// grows with the stick's push; on the ground it follows that target almost at once, in the air
// slowly, and a hard landing stuns it for 0.4 s when authored so. The jump button jumps through the
// mover, the dodge button asks the dodge, and the stick turns the yaw request. The velocity of a
// terminated control carries over to the next one (a form change keeps the run going).
class Actor_PlayerMovementControlOld : public ActorBehaviour {
public:
    static constexpr float kDeadZone = 0.15f;     // stick length below which the target is zero
    static constexpr float kWalkStick = 0.5f;     // below: walking
    static constexpr float kSprintStick = 0.75f;  // from here: sprinting
    static constexpr float kWalkFactor = 1.5f;    // the walking target is this many walk speeds
    static constexpr float kTurnSmoothing = 10;   // the yaw request's smoothing

    // ---- Authoring --------------------------------------------------------------------------------
    float _walkSpeed = 2;      // m/s
    float _runSpeed = 5;       // m/s
    float _sprintSpeed = 8;    // m/s
    float _jumpPower = 8;      // m/s
    float _acceleration = 8;   // per second, with the stick fully pushed
    float _deceleration = 10;  // per second, with the stick at rest
    bool _landStun = false;    // hard landings stop the stick's movement for a moment
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _teleportEvent;  // may be none
    void AssignCameraYawRotator(engine::Transform* rotator);

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // both requests, carrying the last velocity
    void AssignActorReferences(Actor* newActor) override;  // siblings; follows the mover's yaw alignments
    void UpdateBehaviour() override;                       // lateral movement, jump, yaw, dodge
    void TerminateBehaviour() override;                    // both requests end; the velocity is kept

    // ---- Commands ---------------------------------------------------------------------------------
    void ForceYawRotation(float angle);  // degrees: the stick's yaw request
    void ReceiveTeleport(const Corvo::Common::GameEvents::GameEventInfo& payload);  // "Position" angle

    // ---- Queries ----------------------------------------------------------------------------------
    MovementSource* userInputMovement() const { return _userInputMovement.get(); }  // none once ended
    RotationSource* userInputRotation() const { return _userInputRotation.get(); }
    const engine::Vector3& currentLocalMovement() const { return _currentLocalMovement; }
    engine::Transform* cameraYawRotator() const;
    // The stick velocity a terminated control left for the next one (zero once taken).
    static engine::Vector3 previousTransformVelocity() { return state->_previousTransformVelocity; }

    static const Gate kStickGate;  // the states that hold the stick still

protected:
    virtual void YawRotation();
    void LateralMovement();
    void Jumping();
    // The dodge's own gate decides; a second ask in the same frame finds its delay running.
    void Dodging();
    bool GameplayHeld() const;      // a state of kStickGate holds
    engine::Vector2 Stick() const;  // the move axis, at most 1 long; zero without input
    bool StickPushed() const;       // there is input and the stick is past the dead zone
    // `world`'s y replaced by that of its projection on the mover's ground, when it stands on one.
    engine::Vector3 OnGround(const engine::Vector3& world) const;
    Actor_MovementOld* mover() const;  // the cached sibling, or none
    const Actor_Input* input() const;

private:
    struct State {
        engine::Vector3 _previousTransformVelocity{0, 0, 0};  // m/s, world space
    };
    static engine::ManagerState<State> state;

    engine::Ref<engine::GameObject> _cameraYawRotator;  // authored; none: the stick is world-aligned
    engine::Ref<Actor_Input> _input;                    // siblings, cached; each may be none
    engine::Ref<Actor_MovementOld> _movement;
    engine::Ref<Actor_Targeting> _targeting;             // cached only
    engine::Ref<Actor_Dodge> _dodge;                     // cached; the dodge button asks it
    std::unique_ptr<MovementSource> _userInputMovement;  // "User Input", Override, lateral group
    std::unique_ptr<RotationSource> _userInputRotation;  // "User Input"
    engine::Vector3 _currentLocalMovement{0, 0, 0};      // m/s in the rotator's yaw space
};
