#include "content/overworld/region_ambience.h"

#include <string>

#include "engine/audio/audio_emitter.h"
#include "engine/scene/game_object.h"
#include "presentation/audio/fmod_event_instance.h"

namespace veyran::content {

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
}

}  // namespace veyran::content
