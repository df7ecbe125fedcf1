#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/runtime/startup.h"

// The audio events, snapshots and mixer buses the shipped world may name. A path missing here plays
// nothing and is logged, so a sound added to a template or a scene is added here too.
namespace {

engine::AudioCatalog ShippedCatalog() {
    engine::AudioCatalog catalog;
    catalog.buses = {"vca:/SFX", "vca:/Music", "vca:/Dialog"};
    // The overworld's tracks with the parameters the music director sends them (Music).
    const std::vector<std::pair<const char*, std::vector<const char*>>> tracks{
        {"event:/Music/Forest", {"Forest_Heights", "Forest_VillageAndFarm", "Forest_Camp", "Forest_Swamp"}},
        {"event:/Music/Snow", {"Snow_Town", "Snow_Lake", "Snow_Altitude"}},
        {"event:/Music/City", {"City_Old", "City_Factory", "City_Mod"}},
        {"event:/Music/Tutorial", {}}};
    for (const auto& [track, parameters] : tracks) {
        engine::AudioEventDescription event{
            .path = track, .looping = true, .fadeOutMs = 2000, .bus = "vca:/Music"};
        for (const char* name : parameters) event.parameters.push_back({.name = name, .seekSpeed = 1});
        catalog.events.push_back(event);
    }
    // The combat sounds of each zone (content/audio/combat_music_sets.cpp), over the region's track.
    for (const char* zone : {"Forest", "City", "Mountain", "Void"}) {
        catalog.events.push_back({.path = std::string("event:/Music/Combat/") + zone,
                                  .looping = true,
                                  .fadeOutMs = 1500,
                                  .bus = "vca:/Music",
                                  .parameters = {{.name = "Intensity", .seekSpeed = 2}}});
        catalog.events.push_back(
            {.path = std::string("snapshot:/Combat/") + zone, .looping = true, .fadeOutMs = 1500});
    }
    // The final fight's music (content/final_fight/final_fight_scene.cpp): one event, its four phases as
    // parameters.
    catalog.events.push_back({.path = "event:/Music/MorvaneFight",
                              .looping = true,
                              .fadeOutMs = 2000,
                              .bus = "vca:/Music",
                              .parameters = {{.name = "MorvaneFight_FollowMorvane"},
                                             {.name = "MorvaneFight_PlatformFight"},
                                             {.name = "MorvaneFight_Stairs"},
                                             {.name = "MorvaneFight_Final"}}});
    // Each region's ambience bed (content/overworld/region_ambience.cpp), its weather set by designers'
    // parameter events.
    for (const char* bed : {"event:/Ambience/Forest", "event:/Ambience/City", "event:/Ambience/Snow"})
        catalog.events.push_back({.path = bed,
                                  .looping = true,
                                  .fadeOutMs = 3000,
                                  .bus = "vca:/SFX",
                                  .parameters = {{.name = "Weather", .seekSpeed = 0.25f}}});
    // The forest camp's fires, in its ambience zone.
    catalog.events.push_back(
        {.path = "event:/Ambience/Forest/CampFires", .looping = true, .fadeOutMs = 2000, .bus = "vca:/SFX"});
    catalog.events.push_back(
        {.path = "event:/UI/Splash/Sting", .lengthMs = 3500, .fadeOutMs = 500, .bus = "vca:/SFX"});
    // The phone's ring (content/heroes/player_hud.cpp), until the call is answered.
    catalog.events.push_back(
        {.path = "event:/UI/Phone/Ring", .looping = true, .fadeOutMs = 200, .bus = "vca:/SFX"});
    // The enemies' voices (content/sandbox/sandbox_grunts.cpp).
    for (const char* cry : {"event:/Enemies/Grunt/Attack", "event:/Enemies/Grunt/GetHit",
                            "event:/Enemies/Grunt/Die", "event:/Enemies/Shield/ShieldHit"})
        catalog.events.push_back({.path = cry, .lengthMs = 900, .bus = "vca:/SFX"});
    // The regional minibosses' voice (content/overworld/miniboss_arena.cpp).
    for (const char* cry : {"event:/Miniboss/PunchWindup", "event:/Miniboss/Punch", "event:/Miniboss/Rain",
                            "event:/Miniboss/RoarWindup", "event:/Miniboss/Roar"})
        catalog.events.push_back({.path = cry, .lengthMs = 1500, .bus = "vca:/SFX"});
    // The mountain's mole rising and ducking (content/overworld/mountain_whackamole.cpp).
    for (const char* cue : {"event:/Mountain/Mole/Rise", "event:/Mountain/Mole/Sink"})
        catalog.events.push_back({.path = cue, .lengthMs = 400, .bus = "vca:/SFX"});
    // The city's shy cat hissing as it bolts (content/overworld/city_cats.cpp).
    catalog.events.push_back({.path = "event:/City/Cat/Flee", .lengthMs = 600, .bus = "vca:/SFX"});
    // The crystal wall struck (content/forms/crystal_form.cpp).
    catalog.events.push_back({.path = "event:/Glasshorn/ShieldHit", .lengthMs = 400, .bus = "vca:/SFX"});
    // The pedestrians' lines (content/overworld/city_crowd.cpp).
    for (const char* line : {"event:/NPC/Pedestrian/Idle", "event:/NPC/Pedestrian/SeeForm"})
        catalog.events.push_back({.path = line, .lengthMs = 1500, .bus = "vca:/Dialog"});
    // Bram's tonic poured and his beard growing, loops while a cursor pours
    // (content/overworld/city_beard.cpp).
    for (const char* loop : {"event:/City/Beard/Pour", "event:/City/Beard/HairGrow"})
        catalog.events.push_back({.path = loop, .looping = true, .fadeOutMs = 200, .bus = "vca:/SFX"});
    // A critter's hop (content/overworld/mountain_critters.cpp).
    catalog.events.push_back({.path = "event:/Critters/FrogJump", .lengthMs = 300, .bus = "vca:/SFX"});
    return catalog;
}

void LoadShippedCatalog() {
    engine::Audio::LoadCatalog(ShippedCatalog());
}

// Before anything else starts: the first scene's components may play at once.
const engine::StartupHook kStartup(engine::StartupPhase::SubsystemRegistration, "Audio.LoadShippedCatalog",
                                   &LoadShippedCatalog);

}  // namespace
