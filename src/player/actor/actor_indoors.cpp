/*
 * Keeps each volume the character is inside as one handle in a list, so that being indoors is just
 * the list not being empty; with two overlapping volumes, leaving one keeps him indoors.
 */
#include "player/actor/actor_indoors.h"

#include <algorithm>

#include "world/props/trigger_object_indoor_volume.h"

void Actor_Indoors::AddIndoorsVolume(TriggerObject_IndoorVolume* indoorVolume) {
    if (!indoorVolume || indoorVolume->IsDestroyed()) return;
    const bool present = std::any_of(
        _indoorVolumes.begin(), _indoorVolumes.end(),
        [indoorVolume](const engine::Ref<TriggerObject_IndoorVolume>& v) { return v.Get() == indoorVolume; });
    if (!present) _indoorVolumes.emplace_back(indoorVolume);
}

void Actor_Indoors::RemoveIndoorsVolume(TriggerObject_IndoorVolume* indoorVolume) {
    if (!indoorVolume) return;
    std::erase_if(_indoorVolumes, [indoorVolume](const engine::Ref<TriggerObject_IndoorVolume>& v) {
        return v.Get() == indoorVolume;
    });
}

void Actor_Indoors::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    // A dead handle left here would hold indoors() true, since it tests only for emptiness.
    std::erase_if(_indoorVolumes, [](const engine::Ref<TriggerObject_IndoorVolume>& v) { return !v; });
}
