/*
 * Gives a region's scene its looping bed of sound, as an emitter whose event path is chosen by the
 * region's name and which is handed to an FMOD_EventInstance beside it. The forest also gets a
 * trigger volume over its camp, with a second emitter run by an AmbienceZone.
 */
#include "content/overworld/region_ambience.h"

#include <string>

#include "content/overworld/forest_story.h"
#include "engine/audio/audio_emitter.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "presentation/audio/ambience_zone.h"
#include "presentation/audio/fmod_event_instance.h"

namespace veyran::content {

// Names other than the first two fall through to the snow bed, which is how "SnowyMountain" gets
// its path; a new region would sound like snow until it has a line here.
const char* RegionAmbiencePath(std::string_view region) {
    if (region == "Forest") return "event:/Ambience/Forest";
    if (region == "City") return "event:/Ambience/City";
    return "event:/Ambience/Snow";
}

void BuildRegionAmbience(const OverworldRegion& area) {
    engine::GameObject* bed = engine::GameObject::Create(std::string(area.object) + "Ambience");
    auto* emitter = bed->AddComponent<engine::AudioEmitter>();
    emitter->eventPath = RegionAmbiencePath(area.object);
    bed->AddComponent<FMOD_EventInstance>()->SetFMODEvent(emitter);
    // Only the forest has a camp, so the other regions are finished here.
    if (area.object != "Forest") return;

    // The camp's fires crackle while an actor is in the camp, and a while after he has left it.
    engine::GameObject* camp = engine::GameObject::Create("Forest Camp Fires");
    camp->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    camp->transform().SetPosition(kForestCampAreaCentre);
    auto* box = camp->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(kForestCampAreaSize);
    auto* fires = camp->AddComponent<engine::AudioEmitter>();
    fires->eventPath = kForestCampFiresPath;
    camp->AddComponent<AmbienceZone>()->SetStudioEventEmitter(fires);
}

}  // namespace veyran::content
