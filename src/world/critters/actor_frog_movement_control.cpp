/*
 * Drives a critter's hops through one movement source and one yaw source, which it owns and adds
 * to the simple mover's groups. UpdateBehaviour runs _waitTimer down and alternates between two
 * states: Jump aims the sources away from a near player and starts the short hop time, and Wait
 * stops the movement and draws the next pause. The random draws share one stream among critters,
 * so adding, dropping or reordering a draw changes those that follow.
 */
#include "world/critters/actor_frog_movement_control.h"

#include <cmath>

#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/movement/actor_movement_simple.h"

engine::ManagerState<CritterRandom::State> CritterRandom::state;

namespace {

// Yaw in degrees of a horizontal direction: 0 faces +z, 90 faces +x.
float YawOf(const engine::Vector3& direction) {
    return std::atan2(direction.x, direction.z) * engine::math::kRad2Deg;
}

// Inverse of YawOf with unit length, so the caller can scale it by a speed: 90 gives (1, 0, 0).
engine::Vector3 DirectionOfYaw(float degrees) {
    const float radians = degrees * engine::math::kDeg2Rad;
    return {std::sin(radians), 0, std::cos(radians)};
}

}  // namespace

void CritterMovementControl::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _movementSource =
        std::make_unique<MovementSource>(engine::Vector3{0, 0, 0}, nullptr, MovementPriorityLevel::UserInput,
                                         MovementSource::MotionType::Override, kTag);
    const float yaw = static_cast<float>(CritterRandom::stream().Range(0, 360));
    _rotationSource =
        std::make_unique<RotationSource>(yaw, RotationPriorityLevel::UserInput, kTag, kYawSmoothing);
    // The groups are given raw pointers while this behaviour keeps ownership. _movementSimple must
    // be set by now, because AssignActorReferences finds the mover but adds no sources.
    if (Actor_MovementSimple* mover = _movementSimple.Get()) {
        mover->movementGroup().AddMovementSource(_movementSource.get());
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
    }
}

void CritterMovementControl::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movementSimple = GetBehaviour<Actor_MovementSimple>();
    _characterControllerEvents = _movementSimple.Get()
                                     ? _movementSimple->gameObject().GetComponent<CharControlEvents_Actor>()
                                     : nullptr;
    if (!_movementSimple.Get())
        _noMover.Error("Critter \"{}\" has no simple mover (Actor_MovementSimple); it stays where it is.",
                       gameObject().name());
}

void CritterMovementControl::TerminateBehaviour() {
    // From here on UpdateBehaviour and Jump return early, as both test _movementSource.
    _movementSource.reset();
    _rotationSource.reset();
}

void CritterMovementControl::UpdateBehaviour() {
    Actor_MovementSimple* mover = _movementSimple.Get();
    if (!mover || !_movementSource) return;
    // One timer serves both states: the pause left while waiting, and the least time a hop lasts
    // while jumping.
    _waitTimer -= engine::Time::deltaTime();
    if (_currentState == State::Waiting) {
        const bool onSlope = mover->onSlope();
        _movementSource->SetMovement(onSlope ? SlideVelocity() : engine::Vector3{0, 0, 0});
        // The timer keeps running on a slope, so a critter whose pause ended while sliding hops in
        // the first update that finds it off the slope.
        if (_waitTimer <= 0 && !onSlope) Jump();
    } else if (mover->IsGrounded() && _waitTimer <= 0) {
        // Without the timer test, a critter still touching the ground just after take-off would
        // fall back to waiting and lose its horizontal speed.
        Wait();
    }
}

engine::Vector3 CritterMovementControl::SlideVelocity() const {
    const CharControlEvents_Actor* events = _characterControllerEvents.Get();
    const engine::Vector3 n = events ? events->hitNormal() : engine::Vector3{0, 1, 0};
    // The steeper the slope, the faster the slide: n = (0.6, 0.8, 0) gives 0.9 * 0.2 = 0.18 and a
    // velocity of (0.108, -1, 0). Flat ground, or no events component, gives (0, -1, 0).
    const float slide = kSlideFactor * (1 - n.y);
    return {slide * n.x, -1, slide * n.z};
}

Actor* CritterMovementControl::NearestThreat() const {
    const auto& players = Actor_Player::players();
    const engine::Vector3 here = transform().position();
    Actor* nearest = nullptr;
    float nearestDistance = 0;
    for (size_t i = 0; i < players.size() && i < 2; ++i) {
        Actor* player = players[i].Get();
        if (!player) continue;
        const float distance = glm::distance(here, player->transform().position());
        if (!nearest || distance < nearestDistance) {
            nearest = player;
            nearestDistance = distance;
        }
    }
    // The range is tested on the nearest player alone, and strictly: exactly 15 m is no threat.
    return nearest && nearestDistance < kThreatRange ? nearest : nullptr;
}

void CritterMovementControl::Jump() {
    Actor_MovementSimple* mover = _movementSimple.Get();
    // With no players the state stays Waiting and the spent timer brings the call back on the next
    // update.
    if (!mover || !_movementSource || Actor_Player::players().empty()) return;
    if (Actor* threat = NearestThreat()) {
        engine::RandomStream& random = CritterRandom::stream();
        mover->TryJump(DrawJumpHeight());
        float yaw;
        if (_firstJump) {
            // The first hop with a threat near goes in a random direction; later ones lead away
            // from the threat.
            yaw = random.Range(0.0f, 360.0f);
            _firstJump = false;
        } else {
            engine::Vector3 away = transform().position() - threat->transform().position();
            away.y = 0;
            // A player straight above or below gives no horizontal direction, so 0 stands in. With
            // the player 3 m off towards -x, away is (3, 0, 0), its yaw is 90, and the hop goes
            // within 45 degrees of that.
            yaw = (glm::length(away) > 1e-4f ? YawOf(away) : 0) + static_cast<float>(random.Range(-45, 45));
        }
        _movementSource->SetMovement(DirectionOfYaw(yaw) * DrawJumpSpeed());
        _rotationSource->SetRotation(yaw);
    }
    // Reached without a threat too: the critter then stays put, and once the hop time is over and
    // it is grounded, Wait draws a new pause. Players are thus looked for about once per pause,
    // not on every update.
    _currentState = State::Jumping;
    _waitTimer = kJumpingTime;
}

void CritterMovementControl::Wait() {
    _waitTimer = DrawWaitLength();
    _currentState = State::Waiting;
    if (_movementSource) _movementSource->SetMovement({0, 0, 0});
}

float Actor_FrogMovementControl::GetRandomBetweenVector2(const engine::Vector2& range) {
    return CritterRandom::stream().Range(range.x, range.y);
}
