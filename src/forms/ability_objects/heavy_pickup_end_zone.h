#pragma once

#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/component.h"
#include "forms/ability_objects/heavy_pick_up.h"
#include "foundation/gameevents/game_event_trigger.h"

// What an end zone runs for one kind of object.
struct TriggerOutcome {
    HeavyPickUpType type = HeavyPickUpType::Rock;
    Corvo::Common::GameEvents::GameEventTriggerList triggers;
};

// A box where thrown (or carried) objects are delivered: every liftable object found in it runs the
// triggers of the first outcome of its kind, once for the zone's whole life. The zone never
// destroys anything.
class HeavyPickup_EndZone : public engine::Component {
public:
    bool HasTriggered(const HeavyPickUp* object) const;

    void SetCollider(engine::BoxCollider* collider) { _collider = collider; }
    void SetTriggerOutcomes(std::vector<TriggerOutcome> outcomes) { _triggerOutcomes = std::move(outcomes); }

private:
    void Update() override;

    engine::Ref<engine::BoxCollider> _collider;  // authored: the box searched on the layer "Ground"
    std::vector<TriggerOutcome> _triggerOutcomes;
    std::vector<engine::ObjectHandle> _triggeredObjects;  // handled, by identity; never emptied
    std::vector<engine::Collider*> _hits;                 // scratch of one frame
    engine::LogOnce _noCollider;
};
