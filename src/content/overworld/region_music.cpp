/*
 * Gives a region's scene its music by choosing a track from the region's name and handing it to a
 * Music_Region. The forest also gets a trigger volume over its camp, tied to the same track.
 */
#include "content/overworld/region_music.h"

#include <string>

#include "content/overworld/forest_story.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "presentation/audio/music_components.h"

namespace veyran::content {

namespace {

// The last return serves the mountain and would also serve a region added without a line of its
// own.
const char* TrackOf(const OverworldRegion& area) {
    if (area.object == "Forest") return "event:/Music/Forest";
    if (area.object == "City") return "event:/Music/City";
    return "event:/Music/Snow";
}

}  // namespace

void BuildRegionMusic(const OverworldRegion& area) {
    const char* track = TrackOf(area);
    engine::GameObject* music = engine::GameObject::Create(std::string(area.object) + "Music");
    music->AddComponent<Music_Region>()->SetEventPath(track);
    if (area.object != "Forest") return;

    // The forest track turns to its camp part while an actor is in the camp.
    engine::GameObject* camp = engine::GameObject::Create("Forest Camp Music Area");
    camp->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    camp->transform().SetPosition(kForestCampAreaCentre);
    auto* box = camp->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(kForestCampAreaSize);
    auto* binary = camp->AddComponent<Music_BinaryCollider>();
    // This has to be the same path as the region's music above, since the parameter set below
    // belongs to that track.
    binary->SetEventPath(track);
    binary->SetParameterID("Forest_Camp");
}

}  // namespace veyran::content
