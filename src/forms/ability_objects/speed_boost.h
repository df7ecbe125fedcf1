#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "foundation/gameevents/trigger_object.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

class Actor;
class Actor_SuperSpeed;
class SpeedBoost;

// One running launch of one actor: the routine that carries him and the requests it holds on his
// mover. Cancelling it stops the routine and ends all three requests.
class SpeedBoostInstance {
public:
    void CancelBoost();

    engine::Ref<SpeedBoost> parentSpeedBoost;
    engine::RoutineHandle boostRoutine;
    std::unique_ptr<MovementSource> movementSource;  // override, zero: nothing else moves him
    std::unique_ptr<GravityFreeze> gravityFreeze;
    std::unique_ptr<RotationSource> rotationSource;  // toward the landing point
    engine::Ref<Actor_SuperSpeed> speedBoosted;      // the super speed told of the launch, if any
};

// A speed ramp: a trigger volume that launches a fast actor (the speed form at super speed, the
// human form on his scooter) along an arc to a landing point ahead of it. The launch holds him on
// the arc by moving his body at each fixed step: across the ground in a straight line from where
// he entered to the landing point, at the ramp's height plus the arc. An actor facing away from the
// ramp (more than 90 degrees off its facing) is not launched until he turns to it inside.
class SpeedBoost : public TriggerObject {
public:
    static constexpr float kScooterSpeedFactor = 0.666f;  // the scooter flies the arc slower
    static constexpr float kScooterHop = 0.1f;            // the hop the scooter starts the launch with
    static constexpr float kFacingLimit = 90;             // degrees off the ramp's facing still launched
    static constexpr float kYawSmoothing = 10;            // hundredths of a second
    static constexpr const char* kTag = "Speed Boost";

    // ---- Trigger volume ---------------------------------------------------------------------------
    // False without super speed or a scooter, at super speed's None, with the scooter put away, for
    // an actor this ramp launches already or one facing away; then the base's test.
    bool CanTrigger(Actor* actor) override;
    void TriggerAction(Actor* actor) override;    // the base's, then BeginBoost
    void UpdateInTrigger(Actor* actor) override;  // an actor that has become eligible inside is launched

    // ---- Commands and queries ---------------------------------------------------------------------
    void BeginBoost(Actor* actor);
    engine::Vector3 LandingPoint() const;                         // world space
    const SpeedBoostInstance* BoostOf(const Actor* actor) const;  // his running launch, or none
    std::size_t boostCount() const { return _boostInstances.size(); }

    // ---- Authoring --------------------------------------------------------------------------------
    // `arc`: extra height over the launch (time 0..1), scaled by `height` metres; `speed` m/s along
    // the ground; `distance` metres from the ramp to the landing point along its facing (both above
    // 0); `finalHeightOffset` metres added linearly over the launch.
    void SetLaunch(engine::AnimationCurve arc, float speed, float height, float distance,
                   float finalHeightOffset = 0);

private:
    using Instances = std::vector<std::pair<engine::Ref<Actor>, std::unique_ptr<SpeedBoostInstance>>>;

    void OnDestroy() override;  // every launch is cancelled
    engine::Routine BoostRoutine(engine::Ref<Actor> actor, SpeedBoostInstance* instance);
    void EndBoost(SpeedBoostInstance* instance);  // super speed is told, the instance cancelled and dropped

    engine::AnimationCurve _arc = engine::AnimationCurve::Constant(0, 1, 0);
    float _speed = 20;             // m/s along the ground
    float _height = 1;             // metres
    float _distance = 10;          // metres
    float _finalHeightOffset = 0;  // metres
    Instances _boostInstances;     // one per launched actor
};
