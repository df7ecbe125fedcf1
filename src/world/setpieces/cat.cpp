/*
 * Steps the cat once per frame as a small state machine. Update first eases the body toward a
 * target computed from the point index and hop time, then works off the rest, advances the hop
 * time, and on landing decides whether to wait, go on or finish. MoveToNextPoint is the one place
 * that changes the index, and it restarts both the rest and the hop time.
 */
#include "world/setpieces/cat.h"

#include <algorithm>

#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"

namespace {

engine::Vector3 PositionOf(const CatPoint& point) {
    const engine::GameObject* object = point.point.Get();
    return object ? object->transform().position() : engine::Vector3{0, 0, 0};
}

}  // namespace

void Cat::Start() {
    if (_catPoints.empty())
        engine::Log::Error("Cat \"{}\" has no cat points; it stays where it is. Give it at least one point.",
                           gameObject().name());
}

void Cat::Update() {
    if (_catPoints.empty()) return;
    const float dt = engine::Time::deltaTime();
    AlignPosition();
    AlignRotation();
    if (_pauseTimer > 0) {
        _pauseTimer -= dt;
        // Resting re-arms "Jump", which then goes off on the first frame after the rest.
        _jumped = false;
        return;
    }
    if (!_jumped) {
        _jumped = true;
        SetTrigger("Jump");
    }
    if (_currentPointIndex > 0) {
        // With speed 2, points 3 m apart and a height of 1, the multiplier is 1/4, so the time
        // grows by 0.5 per second and the hop takes about 2 s.
        _currentTime = engine::math::MoveTowards(_currentTime, 1, _speed * GetSpeedMultiplier() * dt);
        if (_currentTime <= kLandedTime) {
            _landed = false;
            return;
        }
    } else {
        // No hop leads into point 0, so the cat counts as landed there at once.
        _currentTime = 1;
    }
    if (!_landed) {
        _landed = true;
        SetTrigger("Land");
    }
    if (_currentPointIndex < static_cast<int>(_catPoints.size()) - 1) {
        if (CurrentPoint().stopPoint) {
            // Waiting leaves the index as it is, so the check repeats next frame; the triggers run
            // once because the index advances right after them.
            if (!PlayerIsClose()) return;
            Corvo::Common::GameEvents::GameEventManager::Execute(_triggersOnMoveAfterStop);
        }
        MoveToNextPoint();
    } else if (!_finished) {
        Finish();
    }
}

const CatPoint& Cat::PreviousPoint() const {
    return _catPoints[_currentPointIndex > 0 ? _currentPointIndex - 1 : 0];
}

void Cat::AlignPosition() {
    if (_catPoints.empty()) return;
    const engine::Vector3 target = GetPoint(PreviousPoint(), CurrentPoint(), _currentTime);
    // At 60 frames a second this is 24 / 60 = 0.4 of the gap; the clamp keeps a frame longer than
    // 1/24 s from overshooting.
    const float share = engine::math::Clamp01(kPositionSharpness * engine::Time::deltaTime());
    transform().SetPosition(glm::mix(transform().position(), target, share));
}

void Cat::AlignRotation() {
    if (_catPoints.empty() || _currentPointIndex < 1) return;
    const engine::Vector3 current = PositionOf(CurrentPoint());
    if (glm::distance(transform().position(), current) <= kTurnDistance) return;
    engine::Vector3 direction = current - PositionOf(PreviousPoint());
    direction.y = 0;
    if (glm::length(direction) < engine::math::kEpsilon) return;  // a straight-up hop keeps its facing
    const float share = engine::math::Clamp01(kRotationSharpness * engine::Time::deltaTime());
    transform().SetRotation(
        engine::math::Slerp(transform().rotation(), engine::math::LookRotation(direction), share));
}

engine::Vector3 Cat::GetPoint(const CatPoint& p1, const CatPoint& p2, float t) const {
    const engine::Vector3 line = glm::mix(PositionOf(p1), PositionOf(p2), engine::math::Clamp01(t));
    return line + engine::math::Up() * (_jumpCurve.Evaluate(t) * p2.jumpHeight);
}

float Cat::GetSpeedMultiplier() {
    if (_catPoints.empty()) return 1;
    const CatPoint& from = PreviousPoint();
    const CatPoint& to = CurrentPoint();
    // A missing point reads as the origin, so a length measured from it would mean nothing.
    if (!from.point.Get() || !to.point.Get()) return 1;
    const float length = glm::distance(PositionOf(from), PositionOf(to)) + to.jumpHeight;
    if (length <= engine::math::kEpsilon) {
        // Dividing by it would stop the cat for ever (or send it off by an endless step).
        _noLength.Error(
            "Cat \"{}\": the hop into point {} has no length (the points coincide and the height is not "
            "above "
            "0); it hops there at its plain speed. Move the point or give it a jump height.",
            gameObject().name(), _currentPointIndex);
        return 1;
    }
    return 1 / length;
}

bool Cat::PlayerIsClose() const {
    const engine::Vector3 here = transform().position();
    for (const engine::Ref<Actor>& player : Actor_Player::players()) {
        const Actor* actor = player.Get();
        if (actor && glm::distance(here, actor->transform().position()) < _distanceFromPlayer) return true;
    }
    return false;
}

// Needs a later point to exist, which Update checks; the index is not bounded here. With the time
// back at 0, the new line starts at the point just reached, where the cat rests.
void Cat::MoveToNextPoint() {
    _pauseTimer = _pauseTime;
    ++_currentPointIndex;
    _currentTime = 0;
}

void Cat::Finish() {
    // Set before the triggers run, so code they call already sees the cat as finished.
    _finished = true;
    Corvo::Common::GameEvents::GameEventManager::Execute(_triggersOnFinish);
}

void Cat::SetTrigger(const char* name) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(name);
}
