/*
 * Moves a cart from the push and pull flags on its two edges and keeps its sound in step. Each
 * frame Update casts a box both ways along the cart's forward, drops the pushes and pulls that are
 * too close to a hit, sums the rest into one velocity and steps the position by it. With no edge
 * moving it, the last velocity decays instead. The sound call comes after the step, so the sound
 * takes the cart's new position.
 */
#include "story/activities/thrum_push_cart.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"

namespace {
constexpr size_t kTypicalHits = 16;

// Toward rest along a straight line, stopping there.
engine::Vector3 Slowed(const engine::Vector3& velocity, float maxDelta) {
    const float speed = glm::length(velocity);
    // The first case also covers zero speed, so the division never sees it. A velocity of length 1
    // with a maxDelta of 0.2 is scaled by 0.8.
    return speed <= maxDelta ? engine::Vector3(0, 0, 0) : velocity * (1 - maxDelta / speed);
}
}  // namespace

bool Thrum_PushCartEdge::CanBeGrabbed() const {
    return !engine::Physics::CheckSphere(transform().position(), kClearance,
                                         engine::LayerMask::GetMask("Ground"));
}

Thrum_PushCart::Thrum_PushCart() {
    _hits.reserve(kTypicalHits);
}

float Thrum_PushCart::NearestHit(const engine::Vector3& direction) {
    engine::Physics::BoxCastAll(transform().position(), engine::Vector3(kHalfExtent), direction, _hits,
                                transform().rotation(), kCastDistance, _groundMask,
                                engine::QueryTriggerInteraction::Ignore);
    // Infinity stands for a clear path: it compares below neither block distance, so nothing is
    // blocked.
    float nearest = std::numeric_limits<float>::infinity();
    for (const engine::RaycastHit& hit : _hits) {
        // The cast starts inside the cart, so its own collider must not count as an obstacle.
        if (!hit.collider || &hit.collider->gameObject() == &gameObject()) continue;
        nearest = std::min(nearest, hit.distance);
    }
    return nearest;
}

void Thrum_PushCart::Update() {
    if (_pushCartEdges.size() != 2) {
        _badEdges.Error(
            "Thrum_PushCart \"{}\" has {} edges where it needs two (front, back); it stays where it is.",
            gameObject().name(), _pushCartEdges.size());
        return;
    }
    _groundMask = engine::LayerMask::GetMask("Ground");
    const engine::Vector3 forward = transform().forward();
    // What lies ahead of each direction: pushing stops nearer to it than pulling, which moves the cart
    // toward the player holding the other side.
    const float ahead = NearestHit(forward), behind = NearestHit(-forward);
    const bool blockedPush[2] = {ahead < kPushBlock, behind < kPushBlock};
    // Indexed by edge, like blockedPush, but with the directions swapped: pulling edge 0 moves the
    // cart backward, so it is the hit behind that matters. With a hit 2 m behind, edge 0 can't
    // pull (2 < 2.25), yet edge 1 can still push that way.
    const bool blockedPull[2] = {behind < kPullBlock, ahead < kPullBlock};

    engine::Vector3 move(0, 0, 0);
    bool moving = false;
    for (size_t i = 0; i < 2; ++i) {
        const Thrum_PushCartEdge* edge = _pushCartEdges[i].Get();
        if (!edge) continue;
        const engine::Vector3 edgeForward = edge->transform().forward();
        if (edge->pushing() && !blockedPush[i]) {
            move += edgeForward;
            moving = true;
        } else if (edge->pulling() && !blockedPull[i]) {
            move -= edgeForward;
            moving = true;
        }
    }
    // Pushing one edge while pulling the other adds up to length 2, which is cut back to 1;
    // opposed pushes cancel to zero and must not be normalized.
    if (glm::length(move) > 1) move = glm::normalize(move);

    const float dt = engine::Time::deltaTime();
    if (moving) {
        _currentVelocity = move;
    } else {
        _currentVelocity = Slowed(_currentVelocity, kCoastRate * dt);
    }
    transform().SetPosition(transform().position() + _currentVelocity * _moveSpeed * dt);
    EnableCartPushAudio(moving);
}

// Called every frame: only a change of state starts or stops the instance, while a playing one
// just has its position refreshed.
void Thrum_PushCart::EnableCartPushAudio(bool enable) {
    if (_cartPushEvent.empty()) return;
    if (enable && !_cartPushSoundPlaying) {
        _cartPushSound = engine::Audio::CreateInstance(_cartPushEvent);
        _cartPushSound.Start();
        _cartPushSoundPlaying = true;
    } else if (!enable && _cartPushSoundPlaying) {
        _cartPushSound.Stop(engine::AudioStopMode::AllowFadeOut);
        _cartPushSound.Release();
        _cartPushSound = {};
        _cartPushSoundPlaying = false;
    }
    if (_cartPushSoundPlaying) {
        engine::Audio3DAttributes where;
        where.position = transform().position();
        _cartPushSound.Set3DAttributes(where);
    }
}

void Thrum_PushCart::OnDestroy() {
    if (_cartPushSoundPlaying) EnableCartPushAudio(false);
}
