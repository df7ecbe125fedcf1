/*
 * Decides afresh each frame whether the actor's footing is safe. The answer starts as true and
 * each test can only turn it false: the mover's grounding first, then the unsafe zones, then five
 * downward rays. The zones come and go through the register and remove calls between updates.
 */
#include "player/actor/actor_safe_ground_detection.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "player/actor/unsafe_dry_land_zone.h"
#include "player/movement/actor_movement.h"

namespace {

constexpr engine::Vector3 kUp{0, 1, 0};

// Degrees between `normal` and up; 0 for a degenerate normal.
float SlopeDegrees(const engine::Vector3& normal) {
    const float lengths = glm::length(normal);  // up has length 1
    // A near-zero normal would divide by almost nothing; the 0 returned instead counts as flat
    // ground.
    if (lengths < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos gives NaN. A normal of (0, 1, 0) gives
    // 0 degrees, (1, 0, 0) gives 90.
    const float cosine = std::clamp(glm::dot(normal, kUp) / lengths, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

}  // namespace

void Actor_SafeGroundDetection::RegisterUnsafeDryLandZone(UnsafeDryLandZone* zone) {
    if (!zone || zone->IsDestroyed()) return;
    const bool present =
        std::any_of(_unsafeDryLandZones.begin(), _unsafeDryLandZones.end(),
                    [zone](const engine::Ref<UnsafeDryLandZone>& entry) { return entry.Get() == zone; });
    if (!present) _unsafeDryLandZones.emplace_back(zone);
}

void Actor_SafeGroundDetection::RemoveUnsafeDryLandZone(UnsafeDryLandZone* zone) {
    if (!zone) return;
    std::erase_if(_unsafeDryLandZones,
                  [zone](const engine::Ref<UnsafeDryLandZone>& entry) { return entry.Get() == zone; });
}

void Actor_SafeGroundDetection::CleanUnsafeDryLandZones() {
    // Runs from the back, so an erase shifts only entries already checked.
    for (size_t i = _unsafeDryLandZones.size(); i-- > 0;)
        if (!_unsafeDryLandZones[i]) _unsafeDryLandZones.erase(_unsafeDryLandZones.begin() + i);
}

void Actor_SafeGroundDetection::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // Sized here because the update writes indices 0 to 4 without growing the vector.
    _raycastPoints.assign(kRayCount, engine::Vector3(0, 0, 0));
}

void Actor_SafeGroundDetection::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
}

void Actor_SafeGroundDetection::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    // Must come before the zone test, which looks only at whether the list is empty.
    CleanUnsafeDryLandZones();
    _onSafeGround = true;
    if (const Actor_Movement* movement = _movement.Get(); movement && !movement->IsGrounded()) {
        _onSafeGround = false;
        return;
    }
    if (inUnsafeDryLand()) _onSafeGround = false;  // the rays below can only confirm it

    const Actor* owner = actor();
    const engine::Vector3 feet = owner ? owner->transform().position() : transform().position();
    // Starting a metre up lets a ray meet ground that rises beside the feet; 1.5 metres of length
    // minus this lift leaves 0.5 below them.
    const engine::Vector3 lifted = feet + kUp * kRayLift;
    _raycastPoints[0] = lifted;
    _raycastPoints[1] = lifted + kSideOffset * engine::Vector3(0, 0, 1);
    _raycastPoints[2] = lifted + kSideOffset * engine::Vector3(0, 0, -1);
    _raycastPoints[3] = lifted + kSideOffset * engine::Vector3(-1, 0, 0);
    _raycastPoints[4] = lifted + kSideOffset * engine::Vector3(1, 0, 0);

    const int groundMask = engine::LayerMask::GetMask("Ground");
    bool flatEnough = false;
    for (const engine::Vector3& origin : _raycastPoints) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, -kUp, hit, kRayLength, groundMask)) {
            _onSafeGround = false;  // a hole under any of the five points
            return;
        }
        // One flat hit is enough: four slopes of 75 degrees and one of 10 pass, five of 75 do not.
        if (SlopeDegrees(hit.normal) < kMaxSafeSlope) flatEnough = true;
    }
    if (!flatEnough) _onSafeGround = false;
}
