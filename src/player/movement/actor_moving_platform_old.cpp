/*
 * Looks for ground around the body every frame and keeps two movement requests alive only while a
 * platform is found there. The requests are built at Start, destroyed on the first frame without a
 * platform and built again at the next contact. While they exist, their speeds are rewritten from
 * the platform's latest displacement.
 */
#include "player/movement/actor_moving_platform_old.h"

#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/time.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement_old.h"
#include "world/movers/moving_platform.h"

using engine::Vector3;

Actor_MovementOld* Actor_MovingPlatformOld::Mover() const {
    return GetBehaviour<Actor_MovementOld>();
}

void Actor_MovingPlatformOld::Start() {
    _overlaps.reserve(4);
    CreateSources();
}

// The groups receive raw pointers while this behaviour keeps ownership. Without a mover both
// requests stay null, which UpdateBehaviour has to allow for.
void Actor_MovingPlatformOld::CreateSources() {
    Actor_MovementOld* mover = Mover();
    if (mover == nullptr) return;
    _movementSourceLateral =
        std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::MovingPlatform,
                                         MovementSource::MotionType::Additive, "MovingPlatform, Lateral");
    _movementSourceVertical =
        std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::MovingPlatform,
                                         MovementSource::MotionType::Additive, "MovingPlatform, Vertical");
    mover->lateralMovementGroup().AddMovementSource(_movementSourceLateral.get());
    mover->verticalMovementGroup().AddMovementSource(_movementSourceVertical.get());
}

void Actor_MovingPlatformOld::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    const Vector3 feet = transform().position();
    engine::Physics::OverlapCapsule(feet, feet + Vector3(0, kProbeHeight, 0), kProbeRadius, _overlaps,
                                    engine::LayerMask::GetMask("Ground"));
    _currentPlatform =
        _overlaps.empty() ? nullptr : _overlaps.front()->gameObject().GetComponent<MovingPlatform>();
    const MovingPlatform* platform = _currentPlatform.Get();
    if (platform && !_movementSourceLateral) CreateSources();
    if (platform == nullptr) {
        _movementSourceLateral.reset();
        _movementSourceVertical.reset();
        return;
    }
    const float step = engine::Time::fixedDeltaTime();
    // The requests can still be null here when there was no mover to join, and a zero step cannot
    // be divided by.
    if (step <= 0 || !_movementSourceLateral || !_movementSourceVertical) return;
    // A displacement of 0.04 m over a 0.02 s step becomes 2 m/s.
    const Vector3 speed = platform->velocity() / step;
    _movementSourceLateral->SetMovement(Vector3(speed.x, 0, speed.z));
    _movementSourceVertical->SetMovement(Vector3(0, speed.y, 0));
    // An airborne actor within the probe keeps its own fall speed; only a grounded one takes the
    // platform's, for example -2 m/s on a platform sinking 0.04 m per 0.02 s step.
    if (Actor_MovementOld* mover = Mover(); mover && mover->grounded()) mover->SetFallSpeed(speed.y);
}
