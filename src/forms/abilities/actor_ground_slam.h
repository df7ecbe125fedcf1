#pragma once

#include <memory>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "forms/ability_objects/ground_slammable.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/movement_source.h"

class Actor_Input;
class Actor_Movement;

// The crash onto a marked spot: in the air inside a spot's volume, ability 2 flies the character
// along an authored curve onto the spot at 15 m/s, destroys the spot's object and bounces him up.
// Which forms carry it is up to their templates; only the spot's volume and the HUD marker know it.
class Actor_GroundSlam : public ActorBehaviour {
public:
    static constexpr float kSlamSpeed = 15;   // metres per second along the way to the spot
    static constexpr float kBounceJump = 10;  // the jump after the slam
    static constexpr const char* kTag = "GroundSlam Lat";

    // ---- Queries ----------------------------------------------------------------------------------
    GroundSlammable* hoverSlammable() const { return _hoverSlammable.Get(); }      // whose volume he is in
    GroundSlammable* currentSlammable() const { return _currentSlammable.Get(); }  // being slammed onto
    bool slamming() const;                                                         // the routine runs
    MovementSource* movementSource() const { return _slamMovementLateral.get(); }

    // ---- Operations -------------------------------------------------------------------------------
    void SetHoverSlammable(GroundSlammable* spot) { _hoverSlammable = spot; }  // by the spot's volume
    void ClearHoverSlammable() { _hoverSlammable = nullptr; }
    bool CanGroundSlam() const;  // in the air (always, without a mover)
    void StartGroundSlam();      // onto the hovered spot; a running slam is dropped first
    void StopGroundSlam();       // drops the flight where it is; the spot stays as it is

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;  // a press starts the slam
    void TerminateBehaviour() override;

    // ---- Authoring --------------------------------------------------------------------------------
    // The share of the way travelled (0..1) against the flight's own timer (0..1).
    void SetSlamCurve(engine::AnimationCurve curve) { _slamCurve = std::move(curve); }

private:
    engine::Routine SlamRoutine();
    void EndSlam();  // the request and the current spot; the routine itself is not touched
    void PlaceActor(const engine::Vector3& position);

    engine::AnimationCurve _slamCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

    // Siblings, cached by AssignActorReferences; each may be none.
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Input> _input;

    engine::Ref<GroundSlammable> _hoverSlammable;
    engine::Ref<GroundSlammable> _currentSlammable;
    engine::RoutineHandle _currentSlamRoutine;
    std::unique_ptr<MovementSource> _slamMovementLateral;

    // The flight.
    engine::Vector3 _startPosition{0, 0, 0};
    engine::Vector3 _targetPosition{0, 0, 0};
    float _distance = 0;  // metres
    float _timer = 0;     // 0..1
};
