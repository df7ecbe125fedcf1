/*
 * Runs a crystal stream for as long as ability 2 is held. UpdateBehaviour drives it: the first
 * held frame calls StartShooting, every held frame takes a heading from Aim, gives it to the yaw
 * request and passes it to Sweep, and letting go calls StopShooting. The movement and yaw requests
 * are owned here and lent to the mover's groups, so resetting them frees the actor.
 */
#include "forms/abilities/actor_crystal_shoot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/scene/transform.h"
#include "forms/ability_objects/crystal_encasable.h"
#include "player/actor/actor.h"
#include "player/actor/owner_transform.h"
#include "player/camera/actor_camera.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"

namespace {
// Shared by Aim and Sweep: Aim returns a zero vector for anything shorter, and Sweep drops that
// vector by the same limit.
constexpr float kShortestAim = 0.00001f;
constexpr int kTypicalHits = 32;
}  // namespace

void Actor_CrystalShoot::SetShootParticles(engine::ParticleSystem* particles) {
    _shootParticles = particles;
}

void Actor_CrystalShoot::StartShooting() {
    _shooting = true;
    if (engine::ParticleSystem* particles = _shootParticles.Get()) {
        particles->Play();
    } else if (!_reportedNoParticles) {
        // Reported once per behaviour, not at each press. The stream still encases without its
        // particles.
        _reportedNoParticles = true;
        engine::Log::Error("Actor_CrystalShoot on '" + gameObject().name() +
                           "' has no stream particles; give it some");
    }
    // Old requests go first, so a second start without a stop between does not leave two of each.
    _movementSource.reset();
    _rotationSource.reset();
    if (Actor_Movement* mover = _movement.Get()) {
        _movementSource = std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr,
                                                           MovementPriorityLevel::CrystalShoot,
                                                           MovementSource::MotionType::Override, kTag);
        mover->movementGroup().AddMovementSource(_movementSource.get());
        // Begins at the yaw the group already settles on, so the request itself causes no turn
        // until a heading is set.
        _rotationSource =
            std::make_unique<RotationSource>(mover->yawRotationGroup().GetFinalRotation(),
                                             RotationPriorityLevel::CrystalShoot, kTag, kTurnSmoothing);
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
    }
}

void Actor_CrystalShoot::StopShooting() {
    if (engine::ParticleSystem* particles = _shootParticles.Get()) particles->Stop();
    _shooting = false;
    _movementSource.reset();
    _rotationSource.reset();
}

engine::Vector3 Actor_CrystalShoot::Aim() const {
    if (const engine::GameObject* aimer = _aimer.Get()) {
        const engine::Vector3 forward = aimer->transform().forward();
        // Dropping the height and rescaling keeps the sweep level at full length: a forward of
        // (0.6, -0.8, 0) has a flat length of 0.6 and becomes (1, 0, 0).
        const engine::Vector3 flat(forward.x, 0, forward.z);
        const float length = glm::length(flat);
        return length < kShortestAim ? engine::Vector3(0, 0, 0) : flat / length;
    }
    return ActorOrOwnTransform(actor(), *this).forward();
}

// Every hit counts, not only the first, so what stands behind a wall is encased too.
void Actor_CrystalShoot::Sweep(const engine::Vector3& aim) {
    if (glm::length(aim) < kShortestAim) return;  // a camera looking straight down aims nowhere
    const engine::Vector3 origin =
        ActorOrOwnTransform(actor(), *this).position() + engine::Vector3(0, kHeight, 0);
    engine::Physics::SphereCastAll(origin, kRadius, aim, _hits, kRange, _sweepMask);
    // Nearest first, so encasing runs outward from the shooter; hits at equal distance keep their
    // order.
    std::stable_sort(
        _hits.begin(), _hits.end(),
        [](const engine::RaycastHit& a, const engine::RaycastHit& b) { return a.distance < b.distance; });
    for (const engine::RaycastHit& hit : _hits)
        if (CrystalEncasable* encasable = hit.collider->gameObject().GetComponent<CrystalEncasable>())
            encasable->Encase(kEncaseTime);
}

void Actor_CrystalShoot::UpdateBehaviour() {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    // Held implies a character, which is why moveAxis can be read at the end without another
    // check.
    const bool held = character && character->alienAbility2.down();
    if (!held) {
        if (_shooting) StopShooting();
        _turning = 0;
        return;
    }
    if (!_shooting) StartShooting();
    const engine::Vector3 aim = Aim();
    // Yaw is measured from +z towards +x, so an aim of (1, 0, 0) gives 90 degrees.
    if (RotationSource* request = _rotationSource.get())
        request->SetRotation(std::atan2(aim.x, aim.z) * engine::math::kRad2Deg);
    Sweep(aim);
    _turning = character->moveAxis.axis().x * kTurningScale;
}

void Actor_CrystalShoot::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _sweepMask = engine::LayerMask::GetMask("Ground", "Actor");
    _hits.reserve(kTypicalHits);
}

void Actor_CrystalShoot::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
    _camera = GetBehaviour<Actor_Camera>();
    const Actor_Camera* rig = _camera.Get();
    engine::Transform* holder = rig ? rig->cameraHolder() : nullptr;
    // Without a camera or holder this stays empty, and Aim falls back to the actor's own forward.
    _aimer = holder ? &holder->gameObject() : nullptr;
}

void Actor_CrystalShoot::TerminateBehaviour() {
    StopShooting();
}
