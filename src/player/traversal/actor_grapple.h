#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/traversal/grappling_point.h"

namespace engine {
class Camera;
class LineRenderer;
class Transform;
}  // namespace engine
class ButtonPrompt;
class GravityFreeze;
class MissionData;
class MovementSource;
class RotationSource;
struct DamageInfo;
class Actor_Attack;
class Actor_ButtonPrompt;
class Actor_Camera2;
class Actor_HealthAndDeath;
class Actor_Input;
class Actor_Movement;
class Actor_MovementHover;
class Actor_MultiplayerTether;
class Actor_Teleport;
class Actor_TriggerObjects;

// The electric form's grapple. Every frame while at rest it picks the best grapple point (a zone the
// actor stands in decides first; otherwise the enabled point nearest the screen centre and the near
// end of the distance band) and shows a prompt on it; the first ability button then runs one
// grapple: the line shoots out for a quarter second, latches, and either the actor flies to the
// point along an arc that bumps upward (ZipToPoint) or the point's owner is pulled in front of him
// (PullToMe). Flight and pull end on arrival, when the point goes, or after 1.666 times the time the
// straight distance takes at `speed`.
//
// Every ending (arrival, timeout, death, a tether move, a teleport's start or end, a mission quit or
// failure, the behaviour's removal) goes through one clean-up that removes every movement, gravity
// and yaw request held on the actor and on the pulled enemy, and the prompt. Others stand aside
// while `grappling` (the gate state Grappling reads currentState).
class Actor_Grapple : public ActorBehaviour {
public:
    enum class GrappleState : int32_t { Chilling = 0, Targeting = 1, Grappling = 2 };
    using GrappleSignal = Corvo::Common::Utility::SecureEvent<>;

    static constexpr const char* kTag = "Grapple";             // of its requests and its prompt
    static constexpr const char* kEnemyTag = "Enemy Grapple";  // of the requests on a pulled enemy
    static constexpr const char* kButton = "Character.AlienAbility1";
    static constexpr float kRepeatLockSeconds = 4;  // the last point is not offered again before this
    static constexpr float kTimeSinceGrappleCap = 100;
    static constexpr float kShootRate = 4;             // shoot time per second: the shot lasts 0.25 s
    static constexpr float kTimeoutFactor = 1.666f;    // of the straight time at `speed`
    static constexpr float kBumpSpeed = 15;            // m/s of the upward arc, at bump curve 1
    static constexpr float kArriveDistance = 1;        // metres from the aim that end a flight
    static constexpr float kPullArriveDistance = 2;    // metres from the spot that end a pull
    static constexpr float kFinishFallSpeed = 3;       // m/s upward, handed to the controller at the end
    static constexpr float kYawSmoothing = 16;         // hundredths of a second
    static constexpr float kCentreTermReach = 0.333f;  // viewport distance at which the centre term is 0

    Actor_Grapple();
    ~Actor_Grapple() override;

    // ---- Queries ----------------------------------------------------------------------------------
    GrappleState currentState() const { return _currentState; }  // Chilling is the resting state
    bool grappling() const { return _grappling; }  // from the press until the finish or a cancel
    GrapplingPoint* currentGrapplingPoint() const { return _currentGrapplingPoint.Get(); }
    GrapplingPoint* mostRecentGrapplingPoint() const { return _mostRecentGrapplingPoint.Get(); }
    float timeSinceGrapple() const { return _timeSinceGrapple; }  // seconds, 0..100
    Actor* grapplingEnemy() const { return _grapplingEnemy.Get(); }
    const ButtonPrompt* grappleButtonPrompt() const { return _grappleButtonPrompt.get(); }
    const MovementSource* movementSource() const { return _grappleMovementSource.get(); }
    const GravityFreeze* gravityFreeze() const { return _grappleGravityFreeze.get(); }
    const RotationSource* rotationSource() const { return _grappleRotationSource.get(); }
    const MovementSource* enemyMovementSource() const { return _enemyGrappleMovementSource.get(); }
    const GravityFreeze* enemyGravityFreeze() const { return _enemyGrappleGravityFreeze.get(); }

    GrappleEvent& shootGrappleEvent() { return _shootGrappleEvent; }                     // the point shot at
    GrappleEvent& newGrappleTargetEvent() { return _newGrappleTargetEvent; }             // a new best point
    GrappleSignal& grappleLatchOnAndPullEvent() { return _grappleLatchOnAndPullEvent; }  // after the shot
    GrappleSignal& grappleCompleteEvent() { return _grappleCompleteEvent; }  // finish or cancel, once

    // The best point now, by the rules above; none when nothing qualifies.
    GrapplingPoint* GetBestGrapplingPoint() const;

    // ---- Held-aim targeting -------------------------------------------------------------------------
    // A mode in which the held button aims the camera at a point before letting go; the per-frame
    // update never enters it, only CheckTarget does, and only a cancel leaves it.
    static constexpr const char* kTargetTag = "Grapple Target";  // of the requests held while aiming
    static constexpr float kTargetYawSmoothing = 10;             // hundredths of a second
    static constexpr float kAimTurnRate = 90;                    // degrees per second at full stick
    static constexpr float kAimPitchSmoothing = 0.1f;            // seconds
    static constexpr float kFocusPitch = 20;                     // degrees down onto a level point
    static constexpr float kSwitchStick = 0.35f;   // move stick x beyond which the target switches
    static constexpr float kCentredStick = 0.25f;  // and below which it may switch again

    // While the first ability button is held: drops what is held and takes the actor's movement,
    // gravity and yaw (toward the current point, else the camera's heading) for aiming.
    void CheckTarget();
    void AimCamera();          // turns the aim by the camera stick and the mouse, scaled by sensitivity
    void FocusTarget();        // turns the aim onto the current point
    void CheckSwitchTarget();  // a flick of the move stick picks the next point on that side
    bool CanTarget() const { return _currentGrapplingPoint.Get() != nullptr; }
    void CleanButtonPrompt();
    float targetYaw() const { return _targetYaw; }        // degrees
    float targetPitch() const { return _targetPitch; }    // degrees
    float currentPitch() const { return _currentPitch; }  // degrees, easing toward targetPitch

    // ---- Commands ---------------------------------------------------------------------------------
    // Ends a running grapple where the actor is (complete event once), back to Chilling, and removes
    // everything held; the most recent point and the fall speed are left as they were.
    void CancelGrapple();

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // siblings; death, tether, teleport, missions
    void UpdateBehaviour() override;     // while Chilling: the target, its prompt and the press
    void TerminateBehaviour() override;  // CancelGrapple

    // ---- Authoring (the form's template sets every one) -------------------------------------------
    void SetDistances(float minDistance, float maxDistance);  // metres: a point must lie strictly between
    void SetSpeed(float metresPerSecond) { _speed = metresPerSecond; }  // flight and pull
    void SetHand(engine::Transform* hand);                              // where the line starts
    void SetLine(engine::LineRenderer* line);                           // two points; hidden at rest
    void SetSpeedCurve(const engine::AnimationCurve& curve) { _speedCurve = curve; }  // over progress 0..1
    void SetBumpOutCurve(const engine::AnimationCurve& curve) { _bumpOutCurve = curve; }  // the arc's
    void SetAimPitchPivot(engine::Transform* pivot);  // pitched while aiming
    float minDistance() const { return _minDistance; }
    float maxDistance() const { return _maxDistance; }
    float speed() const { return _speed; }

    static const Gate kGrappleGate;  // the states that refuse a grapple

protected:
    // Destroyed while its actor still lists it (nothing took it off first): it lets go as it goes.
    void OnDestroy() override { CancelGrapple(); }

private:
    bool CanGrapple() const { return GateAllows(kGrappleGate); }
    void UpdateButtonPrompt();
    void CheckGrapple();
    engine::Routine GrappleRoutine(engine::Ref<GrapplingPoint> point);
    void Finish(GrapplingPoint* point);
    void CleanUp();
    void ShowLine(bool shown);
    void SetLinePoints(const engine::Vector3& end);
    engine::Vector3 HandPosition() const;
    engine::Vector3 ActorPosition() const;
    // Where `point` lies in the game camera's view when it is in front, inside the distance band
    // measured from `from` (the aim height) and within reach of the screen centre; none otherwise.
    std::optional<engine::Vector3> ViewportIfInReach(const GrapplingPoint& point,
                                                     const engine::Camera& camera,
                                                     const engine::Vector3& from) const;
    const engine::Camera* GameCamera() const;
    void EaseAimPitch();

    // Listeners.
    void MissionQuitReceived(MissionData* /*mission*/) { CancelGrapple(); }
    void DieReceived(DamageInfo damageInfo);
    void TetherReceived() { CancelGrapple(); }
    void TeleportReceived() { CancelGrapple(); }

    // Authored.
    float _maxDistance = 0;  // metres
    float _minDistance = 0;  // metres
    float _speed = 0;        // m/s
    engine::Ref<engine::GameObject> _hand;
    engine::Ref<engine::LineRenderer> _line;
    engine::AnimationCurve _speedCurve;    // scale of the flight's pull by progress
    engine::AnimationCurve _bumpOutCurve;  // scale of the upward arc by progress
    engine::Ref<engine::GameObject> _aimPitchPivot;

    // Siblings, cached by AssignActorReferences; any may be none.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Attack> _attack;
    engine::Ref<Actor_Camera2> _camera;
    engine::Ref<Actor_TriggerObjects> _triggerObjects;
    engine::Ref<Actor_ButtonPrompt> _buttonPrompts;
    engine::Ref<Actor_HealthAndDeath> _health;
    engine::Ref<Actor_Teleport> _teleport;
    engine::Ref<Actor_MultiplayerTether> _tether;

    // Held from a grapple's start until its finish or cancel.
    std::unique_ptr<MovementSource> _grappleMovementSource;
    std::unique_ptr<GravityFreeze> _grappleGravityFreeze;
    std::unique_ptr<RotationSource> _grappleRotationSource;
    engine::Ref<Actor> _grapplingEnemy;
    engine::Ref<Actor_MovementHover> _grapplingHover;  // the pulled enemy's hover mover, if it flies
    std::unique_ptr<MovementSource> _enemyGrappleMovementSource;
    std::unique_ptr<GravityFreeze> _enemyGrappleGravityFreeze;
    // Only ever released: nothing turns a pulled enemy.
    std::unique_ptr<RotationSource> _enemyGrappleRotationSource;
    engine::RoutineHandle _grappleRoutine;
    bool _grappling = false;
    uint32_t _grappleNumber = 0;  // numbers the grapples; a cancel moves it on, ending the routine's steps

    engine::Ref<GrapplingPoint> _mostRecentGrapplingPoint;  // of the last finished grapple
    float _timeSinceGrapple = 0;                            // seconds since the last grapple started
    std::unique_ptr<ButtonPrompt> _grappleButtonPrompt;
    GrappleState _currentState = GrappleState::Chilling;
    engine::Ref<GrapplingPoint> _currentGrapplingPoint;

    // Held-aim targeting, in degrees and degrees per second.
    float _targetYaw = 0;
    float _targetPitch = 0;  // follows the game camera's pitch while at rest
    float _currentPitch = 0;
    float _pitchVelocity = 0;
    // Reset as each grapple starts, for a hold that would break the aim.
    float _timeHolding = 0;
    bool _holdBreak = false;
    bool _changeTargetReturnToCenter = false;  // the move stick came back since the last switch

    GrappleEvent _shootGrappleEvent;
    GrappleEvent _newGrappleTargetEvent;
    GrappleSignal _grappleLatchOnAndPullEvent;
    GrappleSignal _grappleCompleteEvent;
};
