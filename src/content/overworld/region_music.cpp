#include "content/overworld/region_music.h"

#include <string>

#include "engine/scene/game_object.h"
#include "presentation/audio/music_components.h"

namespace veyran::content {

namespace {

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
}

}  // namespace veyran::content
