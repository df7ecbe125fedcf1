/*
 * Searches a box each frame for liftable objects and runs the triggers that match their kind. Each
 * object found is remembered by its handle, and HasTriggered checks that record so the object is
 * not handled again on later frames.
 */
#include "forms/ability_objects/heavy_pickup_end_zone.h"

#include <algorithm>

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_manager.h"

bool HeavyPickup_EndZone::HasTriggered(const HeavyPickUp* object) const {
    if (!object) return false;
    const engine::ObjectHandle handle = object->handle();
    return std::any_of(_triggeredObjects.begin(), _triggeredObjects.end(),
                       [&](const engine::ObjectHandle& held) { return held.SameIdentity(handle); });
}

void HeavyPickup_EndZone::Update() {
    const engine::BoxCollider* box = _collider.Get();
    if (!box) {
        _noCollider.Error(
            "HeavyPickup_EndZone on \"{}\": it has no box collider, so nothing lands in it; set one.",
            gameObject().name());
        return;
    }
    _noCollider.Reset();
    // As every box search of the game: the object's position and turn, half the authored size.
    const engine::Transform& frame = box->transform();
    engine::Physics::OverlapBox(frame.position(), box->size() * 0.5f, _hits, frame.rotation(),
                                engine::LayerMask::GetMask("Ground"));
    for (engine::Collider* hit : _hits) {
        // Looks only on the collider's own object, not its parents, so the two components must sit
        // together.
        HeavyPickUp* object = hit->gameObject().GetComponent<HeavyPickUp>();
        if (!object || HasTriggered(object)) continue;
        // Recorded before the outcome is looked up, so an object whose kind has no outcome is also
        // done with, and a second collider of the same object in this search is skipped.
        _triggeredObjects.push_back(object->handle());
        const auto outcome = std::find_if(_triggerOutcomes.begin(), _triggerOutcomes.end(),
                                          [&](const TriggerOutcome& o) { return o.type == object->type(); });
        if (outcome != _triggerOutcomes.end())
            Corvo::Common::GameEvents::GameEventManager::Execute(outcome->triggers);
    }
}
