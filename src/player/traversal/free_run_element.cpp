/*
 * Supplies the default grab position, facing and camera yaw straight from the element's transform,
 * tracks one occupant, and gives the derived kinds the ground-plane angle they use to choose a
 * side.
 */
#include "player/traversal/free_run_element.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/transform.h"
#include "player/actor/actor.h"

bool FreeRunElement::occupied() const {
    return static_cast<bool>(_occupiedActor);
}

Actor* FreeRunElement::occupiedActor() const {
    return _occupiedActor.Get();
}

void FreeRunElement::Occupy(Actor* actor) {
    // Replaces a current occupant without checking; CanOccupy is the question to ask beforehand.
    _occupiedActor = actor;
}

void FreeRunElement::Leave() {
    _occupiedActor = nullptr;
}

engine::Vector3 FreeRunElement::GetGrabPosition() const {
    return transform().position();
}

float FreeRunElement::GetGrabRotation(const Actor* /*actor*/, bool& rotationReversed) const {
    rotationReversed = false;
    return Yaw();
}

float FreeRunElement::GetCameraRotation(const Actor* /*actor*/) const {
    return Yaw();
}

float FreeRunElement::Yaw() const {
    return transform().eulerAngles().y;
}

float FreeRunElement::GroundAngle(const engine::Vector3& a, const engine::Vector3& b) {
    const engine::Vector2 p(a.x, a.z);
    const engine::Vector2 q(b.x, b.z);
    const float lengths = std::sqrt(glm::dot(p, p) * glm::dot(q, q));
    // Guards the division below when a direction is vertical or zero. Callers comparing with 90
    // then get the unreversed answer.
    if (lengths < 1e-15f) return 0;
    // Rounding can push the ratio slightly past 1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(p, q) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * engine::math::kRad2Deg;
}

engine::Vector3 FreeRunElement::ActorForward(const Actor* actor) {
    return actor ? actor->transform().forward() : engine::math::Forward();
}

engine::Vector3 FreeRunElement::ActorRight(const Actor* actor) {
    return actor ? actor->transform().right() : engine::math::Right();
}
