#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

namespace engine {
class Collider;
}
class Collision_TriggerObject;

// Looks, every frame from its start, for the Collision_TriggerObjects whose colliders overlap its
// box on its layers, and triggers each of them once for its whole life, raising Collided after each
// target's own Trigger. A target that leaves and comes back is not triggered again by this checker;
// another checker triggers it once more.
//
// Targets are remembered by handle: one that is destroyed is dropped from the set, so a new object
// that takes its place is a new target, never mistaken for the old one.
class CollisionChecker : public engine::Component {
public:
    // ---- Authoring (before start) -----------------------------------------------------------------
    void SetLayer(int layerMask) { _layer = layerMask; }                       // LayerMask::GetMask(...)
    void SetCollider(engine::BoxCollider* collider) { _collider = collider; }  // the box searched

    // ---- Events and queries -----------------------------------------------------------------------
    // Raised once for each newly found target, listeners in the order added.
    Corvo::Common::Utility::SecureEvent<>& Collided() { return _collided; }
    bool HasTriggered(const Collision_TriggerObject* target) const;
    // The live targets triggered so far, in the order found.
    const std::vector<engine::Ref<Collision_TriggerObject>>& triggeredObjects() const {
        return _triggeredObjects;
    }

private:
    void Start() override;
    engine::Routine CheckRoutine();
    void Check();

    int _layer = 0;                              // layer mask searched
    engine::Ref<engine::BoxCollider> _collider;  // the box searched (centre, rotation: its object's)
    std::vector<engine::Ref<Collision_TriggerObject>> _triggeredObjects;  // each once; destroyed dropped
    std::vector<engine::Collider*> _overlaps;  // reused storage of one step's overlap
    Corvo::Common::Utility::SecureEvent<> _collided;
};
