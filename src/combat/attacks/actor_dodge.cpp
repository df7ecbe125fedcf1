#include "combat/attacks/actor_dodge.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "combat/attacks/actor_attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_crystal_bridge.h"
#include "forms/abilities/actor_crystal_shield.h"
#include "forms/abilities/actor_fire_shoot.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/actor/actor_death_reset.h"
#include "player/actor/actor_teleport.h"
#include "player/actor/owner_transform.h"
#include "player/camera/actor_camera2.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/traversal/actor_grapple.h"
#include "story/activities/cutscenes.h"
#include "story/conversations/actor_conversation.h"
#include "story/interaction/actor_interaction.h"

namespace {

constexpr const char* kTag = "Dodge";

}  // namespace

void Actor_Dodge::SetDodge(float length, float force, engine::AnimationCurve curve, float becomeAdditiveTime,
                           float delay) {
    _dodgeLength = length;
    _dodgeForce = force;
    _dodgeCurve = std::move(curve);
    _becomeAdditiveTime = becomeAdditiveTime;
    _dodgeDelay = delay;
}

// ---- Commands -------------------------------------------------------------------------------------

void Actor_Dodge::TryDodge() {
    if (!CanDodge()) return;
    if (const Actor_Attack* attack = _attack.Get(); attack && attack->attacking()) {
        _dodgeQueuedAfterAttack = true;
        return;
    }
    Dodge();
}

bool Actor_Dodge::CanDodge() const {
    if (!engine::TimeReached(_timeSinceDodge, _dodgeDelay)) return false;
    if (const Actor_HealthAndDeath* health = _healthAndDeath.Get();
        health && (health->dead() || health->staggering()))
        return false;

    const auto grappling = [this] {
        const Actor_Grapple* grapple = _grapple.Get();
        return grapple && grapple->currentState() != Actor_Grapple::GrappleState::Chilling;
    };
    if (grappling()) return false;
    if (const Actor_Interaction* use = _interaction.Get(); use && use->interacting()) return false;
    if (const Actor_Conversation* talk = _conversation.Get(); talk && talk->gameplayStopped()) return false;
    if (const Actor_Movement* mover = _movement.Get(); mover && !mover->IsGrounded()) return false;

    if (const Actor_DeathReset* reset = _deathReset.Get(); reset && reset->downed()) return false;
    if (const Actor_Teleport* teleport = _teleport.Get(); teleport && teleport->teleporting()) return false;
    if (const Actor_CrystalBridge* bridge = _crystalBridge.Get();
        bridge && bridge->bridgeState() != Actor_CrystalBridge::BridgeState::None)
        return false;
    if (const Actor_CrystalShield* shield = _crystalShield.Get(); shield && shield->activatingShield())
        return false;

    if (_busyAbilities.Any()) return false;

    if (Cutscenes::inCutscene()) return false;
    if (const Actor_FireShoot* fire = _fireShoot.Get();
        fire && !engine::TimeReached(fire->timeSinceShooting(), kAfterFireShot))
        return false;
    if (const Actor_Transformation* forms = _transformation.Get(); forms && forms->selectionWheelOpen())
        return false;
    return true;
}

void Actor_Dodge::Dodge() {
    _dodging = true;
    _dodgeEvent.Invoke();
    _timeSinceDodge = 0;
    _dodgeTimer = _dodgeLength;
    DestroySources();

    Actor_Movement* mover = _movement.Get();
    if (!mover) return;
    engine::Vector3 direction{0, 0, 0};
    const InputSystem_Character* character = CharacterActions(_input.Get());
    const engine::Vector2 stick = character ? character->moveAxis.axis() : engine::Vector2(0, 0);
    const engine::Transform& body = ActorOrOwnTransform(actor(), *this);
    if (glm::length(stick) > kStickThreshold) {
        // Without a camera rig the stick is read in the actor's own frame.
        const Actor_Camera2* rig = _camera.Get();
        const engine::Transform* rotator = rig ? rig->yawRotator() : nullptr;
        direction = (rotator ? *rotator : body).TransformDirection(engine::Vector3(stick.x, 0, stick.y));
    } else {
        direction = body.forward();
    }
    direction.y = 0;
    const float length = glm::length(direction);
    _dodgeDirection = length > engine::math::kEpsilon ? direction / length : engine::Vector3(0, 0, 0);

    _movementSource = std::make_unique<MovementSource>(DashMotion(), nullptr, MovementPriorityLevel::Dodge,
                                                       MovementSource::MotionType::Override, kTag);
    mover->movementGroup().AddMovementSource(_movementSource.get());
    const float yaw = engine::math::YawOf(_dodgeDirection);
    _rotationSource =
        std::make_unique<RotationSource>(yaw, RotationPriorityLevel::Dodge, kTag, kRotationSmoothing);
    mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
    mover->AlignInputYaw(yaw);
}

engine::Vector3 Actor_Dodge::DashMotion() const {
    // A dash of no length is over at once; its progress is the end, not a division by zero.
    const float progress =
        _dodgeLength > 0 ? Corvo::Common::Utility::ExtraMath::Map(_dodgeTimer, _dodgeLength, 0, 0, 1) : 1.0f;
    return _dodgeDirection * _dodgeForce * _dodgeCurve.Evaluate(progress);
}

// ---- Behaviour calls ------------------------------------------------------------------------------

void Actor_Dodge::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _busyAbilities.Assign(newActor);
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
    _attack = GetBehaviour<Actor_Attack>();
    _camera = GetBehaviour<Actor_Camera2>();
    _interaction = GetBehaviour<Actor_Interaction>();
    _conversation = GetBehaviour<Actor_Conversation>();
    _healthAndDeath = GetBehaviour<Actor_HealthAndDeath>();
    _deathReset = GetBehaviour<Actor_DeathReset>();
    _teleport = GetBehaviour<Actor_Teleport>();
    _crystalBridge = GetBehaviour<Actor_CrystalBridge>();
    _crystalShield = GetBehaviour<Actor_CrystalShield>();
    _fireShoot = GetBehaviour<Actor_FireShoot>();
    _grapple = GetBehaviour<Actor_Grapple>();
    _transformation = GetBehaviour<Actor_Transformation>();
}

void Actor_Dodge::UpdateBehaviour() {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (character && character->dodge.onDown()) TryDodge();

    const float dt = engine::Time::deltaTime();
    _timeSinceDodge = std::min(_timeSinceDodge + dt, kTimeSinceDodgeCap);

    if (engine::TimeExceeds(_dodgeTimer, 0)) {
        _dodging = true;
        if (_movementSource) _movementSource->SetMovement(DashMotion());
        _dodgeTimer -= dt;
        if (!engine::TimeReached(_dodgeTimer, _becomeAdditiveTime)) {
            if (_movementSource) _movementSource->SetMotionType(MovementSource::MotionType::Additive);
            if (_rotationSource) {
                _rotationSource->Destroy();
                _rotationSource.reset();
            }
        }
    } else {
        _dodging = false;
        DestroySources();
    }

    if (_dodgeQueuedAfterAttack) {
        const Actor_Attack* attack = _attack.Get();
        if (!attack || !attack->attacking()) {
            _dodgeQueuedAfterAttack = false;
            TryDodge();
        }
    }
}

void Actor_Dodge::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    DestroySources();
}

void Actor_Dodge::DestroySources() {
    if (_movementSource) _movementSource->Destroy();
    if (_rotationSource) _rotationSource->Destroy();
    _movementSource.reset();
    _rotationSource.reset();
}
