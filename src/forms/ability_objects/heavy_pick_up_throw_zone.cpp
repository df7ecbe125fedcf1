/*
 * Gives the world positions of a zone's throw and prompt points, read afresh on each call so that
 * a moved point is followed.
 */
#include "forms/ability_objects/heavy_pick_up_throw_zone.h"

#include "engine/scene/transform.h"

engine::Vector3 HeavyPickUp_ThrowZone::throwPoint() const {
    return PositionOf(_throwPoint);
}

engine::Vector3 HeavyPickUp_ThrowZone::buttonPromptPoint() const {
    return PositionOf(_buttonPromptPoint);
}

engine::Vector3 HeavyPickUp_ThrowZone::PositionOf(const engine::Ref<engine::GameObject>& point) const {
    if (const engine::GameObject* object = point.Get()) return object->transform().position();
    // Both points share this one logger, which is why the message names both.
    _missingPoint.Error(
        "HeavyPickUp_ThrowZone on \"{}\": it lacks its throw point or its prompt point; the zone's own "
        "position stands in. Set both.",
        gameObject().name());
    return transform().position();
}
