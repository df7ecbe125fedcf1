#pragma once

#include <memory>

#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "engine/runtime/routine.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

namespace engine {
class CharacterController;
}
class Actor_Input;
class Actor_Movement;
class Actor_MovementOld;

// Catching a ledge from the air and hopping onto it. While the stick is pushed and the character is
// airborne, three box casts on "Ground" look for a wall at chest height, free space above it and a
// flat top (less than 45 degrees), and two thin capsules check that the character can stand on the
// top and pass over the lip. The hop then holds the character with an Override movement request and
// a yaw request into the wall and carries the body in a straight line to the stand point, lifted by
// the hop curve, in one third of a second of fixed steps, through the capsule controller (placed,
// not swept). At the end the final facing and a zero fall speed go to the older mover, or, on an
// actor without one, to the mover and its custom controller.
//
// Every ending releases both requests: the finished hop, StopGrab, and the behaviour's termination
// (a form change mid-hop must not leave the character held for good). Without the capsule
// controller the hop cannot move the body, so no grab starts.
class Actor_LedgeGrab : public ActorBehaviour {
public:
    using LedgeEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kStickThreshold = 0.15f;  // stick length from which the check runs
    static constexpr float kMaxTopAngle = 45;        // degrees from up: steeper tops are not grabbed
    static constexpr float kHopRate = 3;             // hop time per second: a hop lasts 1/3 s
    static constexpr float kLandEventTime = 0.85f;   // hop time at which landEvent is raised
    static constexpr float kTurnSmoothing = 15;      // the yaw request's

    // ---- Queries ----------------------------------------------------------------------------------
    bool grabbing() const { return _grabbing; }                        // a hop runs
    LedgeEvent& ledgeGrabEvent() { return _ledgeGrabEvent; }           // a grab starts
    LedgeEvent& hopUpEvent() { return _hopUpEvent; }                   // its hop starts (at once, no hanging)
    LedgeEvent& landEvent() { return _landEvent; }                     // once per hop, at 0.85 of its time
    const engine::Vector3& grabPoint() const { return _grabPoint; }    // where the last hop started
    const engine::Vector3& landPoint() const { return _landPoint; }    // where it ends
    const engine::Vector3& grabNormal() const { return _grabNormal; }  // the wall's, at the lower hit
    const MovementSource* movementSource() const { return _movementSource.get(); }  // while hopping
    const RotationSource* rotationSource() const { return _rotationSource.get(); }

    // ---- Commands ---------------------------------------------------------------------------------
    // Stops a running hop where the body is and releases both requests; nothing when none runs.
    void StopGrab();

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // input, movers, free running, controller
    void FixedUpdateBehaviour() override;                  // the check, while idle and the stick is pushed
    void TerminateBehaviour() override;                    // StopGrab

    // ---- Authoring --------------------------------------------------------------------------------
    struct Caster {
        engine::Transform* transform = nullptr;  // a box of half its local scale, turned with it
        float distance = 0;                      // metres
    };
    // `yawRotator` pivots the casters; before each check it takes `reference`'s world rotation.
    void SetYawRotator(engine::Transform* yawRotator, engine::Transform* reference);
    void SetCasters(const Caster& forwardUpper, const Caster& forwardLower, const Caster& downward);
    void SetHopUpCurve(const engine::AnimationCurve& curve) { _hopUpCurve = curve; }  // metres over 0..1
    bool _debug = false;  // development drawing of the casters; nothing is drawn headless

    static const Gate kGrabGate;  // the states that refuse a grab

private:
    bool CanLedgeGrab() const;  // no free-run element is current and the capsule controller exists
    bool CastersSet() const;
    float StickLength() const;
    void CheckForGrab();
    // A box of half the caster's local scale, turned with it, along `direction` up to `distance`.
    bool BoxCast(const engine::Transform& caster, float distance, const engine::Vector3& direction,
                 engine::RaycastHit* hit) const;
    engine::Routine GrabRoutine(float grabAngle);
    void FinishGrab(float grabAngle);
    void ReleaseRequests();

    engine::Ref<engine::GameObject> _yawRotator;             // authored
    engine::Ref<engine::GameObject> _yawRotatorReference;    // authored
    engine::Ref<engine::GameObject> _forwardUpperBoxcaster;  // authored: must find nothing
    float _forwardUpperDistance = 0;                         // metres
    engine::Ref<engine::GameObject> _forwardLowerBoxcaster;  // authored: must hit the wall
    float _forwardLowerDistance = 0;                         // metres
    engine::Ref<engine::GameObject> _downwardBoxcaster;      // authored: down onto the top
    float _downwardDistance = 0;                             // metres
    engine::AnimationCurve _hopUpCurve;                      // authored: extra height over hop time

    engine::Ref<Actor_Movement> _movement;  // siblings, cached; each may be none
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_MovementOld> _movementOld;
    engine::Ref<engine::CharacterController> _characterController;  // on the actor's object

    engine::Vector3 _grabPoint{0, 0, 0};   // world
    engine::Vector3 _landPoint{0, 0, 0};   // world
    engine::Vector3 _grabNormal{0, 0, 0};  // unit, out of the wall
    bool _forwardUpperHit = false;
    bool _forwardLowerHit = false;
    bool _downwardHit = false;
    engine::RaycastHit _forwardLowerHitInfo;  // point and normal only: the collider is not kept
    engine::RaycastHit _downwardHitInfo;
    engine::RoutineHandle _currentGrabRoutine;
    std::unique_ptr<MovementSource> _movementSource;  // "Ledge grab" while hopping
    std::unique_ptr<RotationSource> _rotationSource;  // "Ledge grab" while hopping
    bool _grabbing = false;
    LedgeEvent _ledgeGrabEvent;
    LedgeEvent _hopUpEvent;
    LedgeEvent _landEvent;
    engine::LogOnce _noController;  // a configured grab without the capsule controller was reported
};
