/*
 * Launches actors from a ramp along an arc to a landing point. The trigger methods decide who may
 * launch, BeginBoost registers an instance and starts BoostRoutine, and the routine moves the
 * actor once per fixed step. The instance owns the movement, gravity and rotation overrides, so
 * releasing it drops them. A launch ends through EndBoost, or through OnDestroy when the ramp goes
 * first; both also end the super speed boost.
 */
#include "forms/ability_objects/speed_boost.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_super_speed.h"
#include "foundation/utility/extension_functions.h"
#include "player/actor/actor.h"
#include "player/actor/actor_teleport.h"
#include "player/movement/actor_movement.h"
#include "player/traversal/actor_scooter.h"

namespace {

using Corvo::Common::Utility::ExtensionFunctions;
using engine::Vector3;

float Yaw(const engine::Transform& transform) {
    return transform.eulerAngles().y;
}

}  // namespace

// Can be called twice: the handle is cleared and the pointers are empty after the first call. It
// leaves super speed alone, so callers must end that boost themselves.
void SpeedBoostInstance::CancelBoost() {
    if (SpeedBoost* ramp = parentSpeedBoost.Get(); ramp && boostRoutine) ramp->StopRoutine(boostRoutine);
    boostRoutine = {};
    movementSource.reset();
    gravityFreeze.reset();
    rotationSource.reset();
}

void SpeedBoost::SetLaunch(engine::AnimationCurve arc, float speed, float height, float distance,
                           float finalHeightOffset) {
    // A launch that never advances would hold its actor in the air for good.
    if (!(speed > 0) || !(distance > 0) || !std::isfinite(speed) || !std::isfinite(distance) ||
        !std::isfinite(height) || !std::isfinite(finalHeightOffset)) {
        engine::Log::Error(
            "SpeedBoost on \"{}\": a launch of speed {} m/s over {} m (height {} m, offset {} m) is refused; "
            "speed and distance must be above 0 and every value finite. The ramp keeps its launch.",
            gameObject().name(), speed, distance, height, finalHeightOffset);
        return;
    }
    _arc = std::move(arc);
    _speed = speed;
    _height = height;
    _distance = distance;
    _finalHeightOffset = finalHeightOffset;
}

const SpeedBoostInstance* SpeedBoost::BoostOf(const Actor* actor) const {
    for (const auto& [launched, instance] : _boostInstances)
        if (actor && launched.Get() == actor) return instance.get();
    return nullptr;
}

// The forward direction is flattened, so a tilted ramp still throws the full distance. From (0, 2,
// 0) facing +z, with distance 20, an arc that ends at 0 and an offset of 3, the result is (0, 5,
// 20). A ramp that points straight up has no horizontal direction and lands above or below itself.
Vector3 SpeedBoost::LandingPoint() const {
    const engine::Transform& self = transform();
    Vector3 ahead = self.forward();
    ahead.y = 0;
    ahead = glm::length(ahead) > 1e-6f ? glm::normalize(ahead) : Vector3(0, 0, 0);
    return self.position() + ahead * _distance +
           Vector3(0, _arc.Evaluate(1) * _height + _finalHeightOffset, 0);
}

// ---- the volume ---------------------------------------------------------------------------------------

bool SpeedBoost::CanTrigger(Actor* actor) {
    if (!actor) return false;
    const Actor_SuperSpeed* superSpeed = actor->GetBehaviour<Actor_SuperSpeed>();
    const Actor_Scooter* scooter = actor->GetBehaviour<Actor_Scooter>();
    if (!superSpeed && !scooter) return false;
    // An actor with both behaviours must pass both checks: super speed active and scooter enabled.
    if (superSpeed && superSpeed->superSpeedState() == Actor_SuperSpeed::SuperSpeedState::None) return false;
    if (scooter && !scooter->scooterEnabled()) return false;
    if (BoostOf(actor)) return false;
    // The wrapped difference matters near north: yaws of 350 and 10 are 20 degrees apart, not 340.
    if (std::abs(engine::math::DeltaAngle(Yaw(transform()), Yaw(actor->transform()))) > kFacingLimit)
        return false;
    return TriggerObject::CanTrigger(actor);
}

void SpeedBoost::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    BeginBoost(actor);
}

// Checked again while the actor stays inside, so one that enters too slow or turned away can still
// launch once it qualifies. BoostOf in CanTrigger stops a second launch during the first.
void SpeedBoost::UpdateInTrigger(Actor* actor) {
    TriggerObject::UpdateInTrigger(actor);
    if (CanTrigger(actor)) TriggerAction(actor);
}

void SpeedBoost::BeginBoost(Actor* actor) {
    if (!actor || BoostOf(actor)) return;
    auto instance = std::make_unique<SpeedBoostInstance>();
    instance->parentSpeedBoost = this;
    SpeedBoostInstance* running = instance.get();
    // Registered before the routine starts, so EndBoost can find the entry however soon the
    // routine ends. The raw pointer stays good when the list grows, because only the unique_ptr
    // moves.
    _boostInstances.emplace_back(engine::Ref<Actor>(actor), std::move(instance));
    // The routine may end before StartRoutine returns; only a launch still registered keeps a handle.
    const engine::RoutineHandle handle = StartRoutine(BoostRoutine(engine::Ref<Actor>(actor), running));
    // The pointer is compared and not dereferenced, since EndBoost may already have freed the
    // instance.
    for (const auto& [launched, held] : _boostInstances)
        if (held.get() == running) held->boostRoutine = handle;
}

engine::Routine SpeedBoost::BoostRoutine(engine::Ref<Actor> actor, SpeedBoostInstance* instance) {
    // Both ends are fixed at launch, so a ramp that moves later does not bend the flight.
    const Vector3 landing = LandingPoint();
    const Vector3 start = actor->transform().position();

    if (Actor_Movement* movement = actor->GetBehaviour<Actor_Movement>()) {
        instance->movementSource =
            std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::SpeedBoost,
                                             MovementSource::MotionType::Override, kTag);
        instance->gravityFreeze = std::make_unique<GravityFreeze>(kTag);
        const float heading = ExtensionFunctions::AngleInDegrees(ExtensionFunctions::XZ(landing - start));
        instance->rotationSource =
            std::make_unique<RotationSource>(heading, RotationPriorityLevel::SpeedBoost, kTag, kYawSmoothing);
        // The groups receive raw pointers while the instance keeps ownership, so the instance must
        // stay alive for the whole flight.
        movement->movementGroup().AddMovementSource(instance->movementSource.get());
        movement->gravityFreezeGroup().AddGravityFreeze(instance->gravityFreeze.get());
        movement->yawRotationGroup().AddRotationSource(instance->rotationSource.get());
    }

    float speedFactor = 1;
    if (Actor_SuperSpeed* superSpeed = actor->GetBehaviour<Actor_SuperSpeed>()) {
        instance->speedBoosted = superSpeed;
        superSpeed->BeginSpeedBoost();
    }
    if (Actor_Scooter* scooter = actor->GetBehaviour<Actor_Scooter>()) {
        scooter->speedBoostEvent().Invoke();
        if (Actor_Movement* movement = actor->GetBehaviour<Actor_Movement>()) movement->Jump(kScooterHop);
        speedFactor = kScooterSpeedFactor;
    }

    const float rampHeight = transform().position().y;
    float t = 0;
    co_await engine::WaitFixedStep{};
    while (actor) {
        // Ends the launch before another position is written, which would otherwise pull the actor
        // back from its teleport.
        if (const Actor_Teleport* teleport = actor->GetBehaviour<Actor_Teleport>();
            teleport && teleport->teleporting())
            break;
        // Tested before the advance, so the step that reaches 1 still places the actor at the
        // landing point's x and z, and the launch ends one fixed step later.
        if (t >= 1) break;
        // Progress is a fraction of _distance: at a 0.02 s step, 20 m and 40 m/s it grows by 0.04,
        // about 25 steps. An actor that starts 2 m behind the ramp covers 22 m in the same time,
        // so it moves faster.
        t += engine::Time::fixedDeltaTime() / _distance * _speed * speedFactor;
        const float along = engine::math::Clamp01(t);
        // Height is measured from the ramp, not from the actor's start. With the ramp at 1, an arc
        // value of 1, height 6 and offset 2, halfway gives 1 + 6 + 1 = 8.
        const Vector3 at(start.x + (landing.x - start.x) * along,
                         rampHeight + _arc.Evaluate(t) * _height + _finalHeightOffset * t,
                         start.z + (landing.z - start.z) * along);
        if (engine::Rigidbody* body = actor->gameObject().GetComponent<engine::Rigidbody>())
            body->MovePosition(at);
        else
            actor->transform().SetPosition(at);
        co_await engine::WaitFixedStep{};
    }
    EndBoost(instance);
}

// Takes the instance out of the list before cancelling it, so BoostOf no longer reports the actor.
// An instance that is not listed is ignored.
void SpeedBoost::EndBoost(SpeedBoostInstance* instance) {
    auto entry = std::find_if(_boostInstances.begin(), _boostInstances.end(),
                              [instance](const auto& e) { return e.second.get() == instance; });
    if (entry == _boostInstances.end()) return;
    if (Actor_SuperSpeed* superSpeed = instance->speedBoosted.Get()) superSpeed->EndSpeedBoost();
    // The routine ending now is this one: it is not stopped from inside, only forgotten.
    std::unique_ptr<SpeedBoostInstance> held = std::move(entry->second);
    _boostInstances.erase(entry);
    held->boostRoutine = {};
    held->CancelBoost();
}

void SpeedBoost::OnDestroy() {
    // The list is emptied first, so calls made while the boosts end find no launches here. Handles
    // stay set, unlike in EndBoost, because these routines are stopped from outside.
    Instances launches = std::move(_boostInstances);
    _boostInstances.clear();
    for (auto& [actor, instance] : launches) {
        if (Actor_SuperSpeed* superSpeed = instance->speedBoosted.Get()) superSpeed->EndSpeedBoost();
        instance->CancelBoost();
    }
}
