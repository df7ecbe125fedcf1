#include "presentation/animation/actor_animation_zipwing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/rigidbody.h"
#include "engine/runtime/time.h"
#include "forms/abilities/actor_super_speed.h"
#include "foundation/utility/extension_functions.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/movement/actor_zipwing_movement_control.h"
#include "player/movement/custom_character_controller.h"
#include "player/traversal/actor_rail_grind.h"

namespace {

using Corvo::Common::Utility::ExtensionFunctions;
using engine::Vector3;

constexpr float kUnlimited = std::numeric_limits<float>::infinity();

// `direction` along the plane of `normal`, normalised; zero when too short to have a direction. A
// normal of no length leaves the direction as it is.
Vector3 AlongPlane(const Vector3& direction, const Vector3& normal) {
    Vector3 along = direction;
    const float normalSq = glm::dot(normal, normal);
    if (normalSq >= std::numeric_limits<float>::denorm_min())
        along -= normal * (glm::dot(direction, normal) / normalSq);
    const float length = glm::length(along);
    return length > 1e-5f ? along / length : Vector3(0, 0, 0);
}

}  // namespace

void Actor_Animation_Zipwing::AssignActorReferences(Actor* newActor) {
    Actor_Animation_Fighter::AssignActorReferences(newActor);
    if (!animator()) return;
    _railGrind = GetBehaviour<Actor_RailGrind>();
    _superSpeed = GetBehaviour<Actor_SuperSpeed>();
    _zipwingMovementControl = GetBehaviour<Actor_ZipwingMovementControl>();
    if (Actor_SuperSpeed* superSpeed = _superSpeed.Get())
        superSpeed->failSuperSpeedEvent().AddListener(this, &Actor_Animation_Zipwing::FailSuperSpeedReceived);
}

void Actor_Animation_Zipwing::UpdateBehaviour() {
    Actor_Animation_Fighter::UpdateBehaviour();
    if (!animator()) return;
    UpdateRailGrind();
    UpdateRailTilt();
    UpdateSuperSpeed();
}

void Actor_Animation_Zipwing::TerminateBehaviour() {
    Actor_Animation_Fighter::TerminateBehaviour();
    // A run or a grind cut short by a form switch would otherwise greet the form's return.
    if (engine::Animator* animator = this->animator()) {
        animator->SetBool("Zipwing/RailGrinding", false);
        animator->SetBool("Zipwing/SuperSpeed", false);
    }
}

void Actor_Animation_Zipwing::UpdateRailGrind() {
    if (const Actor_RailGrind* grind = _railGrind.Get())
        animator()->SetBool("Zipwing/RailGrinding", grind->grinding());
}

// The model pitches with the rail's climb: a = atan2(h, dy) - 90 degrees about x, h the length of
// the rail direction across the ground, so a rail climbing at 30 degrees tilts it by -30 (and +30
// grinding it in reverse, when the model faces down the rail).
void Actor_Animation_Zipwing::UpdateRailTilt() {
    engine::GameObject* rotator = _tiltRotator.Get();
    if (!rotator) return;
    const Actor_RailGrind* grind = _railGrind.Get();
    if (!grind) {
        rotator->transform().SetLocalRotation(engine::math::Identity());
        return;
    }
    float angle = 0;
    if (grind->grinding()) {
        const Vector3& direction = grind->railDirection();
        const float across = std::sqrt(direction.x * direction.x + direction.z * direction.z);
        angle = ExtensionFunctions::AngleInDegrees({across, direction.y}) - 90;
        if (grind->grindingInReverse()) angle = -angle;
    }
    const float t = engine::math::Clamp01(engine::Time::deltaTime() * kTiltRate);
    rotator->transform().SetLocalRotation(engine::math::Slerp(
        rotator->transform().localRotation(), engine::math::AngleAxis(angle, engine::math::Right()), t));
}

void Actor_Animation_Zipwing::UpdateSuperSpeed() {
    engine::Animator* animator = this->animator();
    if (const Actor_SuperSpeed* superSpeed = _superSpeed.Get())
        animator->SetBool(
            "Zipwing/SuperSpeed",
            superSpeed->superSpeedState() != Actor_SuperSpeed::SuperSpeedState::None && Grounded());
    if (const Actor_ZipwingMovementControl* control = _zipwingMovementControl.Get())
        animator->SetFloat("Zipwing/SuperSpeedIdleToRun",
                           engine::math::MoveTowards(animator->GetFloat("Zipwing/SuperSpeedIdleToRun"),
                                                     control->superSpeedSpeed(),
                                                     engine::Time::deltaTime() / kIdleToRunSeconds));
}

void Actor_Animation_Zipwing::FailSuperSpeedReceived() {
    if (engine::Animator* animator = this->animator()) animator->SetTrigger("Zipwing/FailSuperSpeed");
}

// Off the rails, at the first tier and not carried by a speed ramp.
bool Actor_Animation_Zipwing::FacesTravel() const {
    const Actor_RailGrind* grind = _railGrind.Get();
    const Actor_SuperSpeed* superSpeed = _superSpeed.Get();
    return (!grind || !grind->grinding()) && superSpeed &&
           superSpeed->superSpeedState() == Actor_SuperSpeed::SuperSpeedState::Tier1 &&
           !superSpeed->beingSpeedBoosted();
}

void Actor_Animation_Zipwing::RotateMesh() {
    if (!FacesTravel()) {
        Actor_Animation_Fighter::RotateMesh();
        return;
    }
    engine::GameObject* holder = meshHolder();
    const Actor_Movement* mover = movement();
    const CustomCharacterController* controller = mover ? mover->customCharacterController() : nullptr;
    const engine::Rigidbody* body = controller ? controller->rigidbody() : nullptr;
    if (!holder || !body) return;
    const Vector3 velocity = body->velocity();
    // Too slow to have a heading: the model keeps the one of the last step.
    if (std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z) <= kTravelHeadingSpeed) return;
    holder->transform().SetRotation(engine::math::LookRotation({velocity.x, 0, velocity.z}));

    float pitch = 0;
    float roll = 0;
    if (mover->IsGrounded()) {
        const Vector3& normal = controller->groundNormal();
        const engine::Transform& actor = ActorTransform();
        const Vector3 up = engine::math::Up();
        pitch = std::clamp(ExtensionFunctions::Angle(up, AlongPlane(actor.forward(), normal)) - 90,
                           -kGroundAngleLimit, kGroundAngleLimit);
        roll = ExtensionFunctions::Angle(up, AlongPlane(actor.right(), normal)) - 90;
    }
    const float deltaTime = engine::Time::deltaTime();
    _currentGroundPitchAngle =
        engine::math::SmoothDampAngle(_currentGroundPitchAngle, pitch, _groundPitchAngleVelocity,
                                      kGroundAngleSmooth, kUnlimited, deltaTime);
    _currentGroundRollAngle = engine::math::SmoothDampAngle(
        _currentGroundRollAngle, std::clamp(roll, -kGroundAngleLimit, kGroundAngleLimit),
        _groundRollAngleVelocity, kGroundAngleSmooth, kUnlimited, deltaTime);
    // In the holder's own space, over the fighter's extra pitch and roll.
    holder->transform().SetRotation(holder->transform().rotation() *
                                    engine::math::Euler(_currentGroundPitchAngle + currentPitch(), 0,
                                                        currentRoll() - _currentGroundRollAngle));
}
