/*
 * Registers the overworld's scene and one sub-scene for each region, and preloads the named
 * positions. The world scene holds a Region object for each area, with its sub-scene's name and
 * outline, and a report that logs their changes of state. A region's sub-scene starts with the
 * parts common to all of them, built from its row of kOverworldRegions, and the city and the
 * mountain then add their own content. The registrars pick rows by index, so the table's order
 * matters: 0 is the forest, 1 the city and 2 the mountain.
 */
#include "content/overworld/overworld.h"

#include "content/overworld/mountain_fountain.h"

#include <string>
#include <vector>

#include "content/overworld/city_beard.h"
#include "content/overworld/city_cats.h"
#include "content/overworld/city_chase.h"
#include "content/overworld/city_crowd.h"
#include "content/overworld/city_decorations.h"
#include "content/overworld/city_experiment.h"
#include "content/overworld/city_movers.h"
#include "content/overworld/miniboss_arena.h"
#include "content/overworld/mountain_cooking.h"
#include "content/overworld/mountain_critters.h"
#include "content/overworld/mountain_lumber_yard.h"
#include "content/overworld/mountain_pass.h"
#include "content/overworld/mountain_whackamole.h"
#include "content/overworld/region_ambience.h"
#include "content/overworld/region_music.h"
#include "content/puzzles/thrum_rooms.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/position_data.h"
#include "world/streaming/region.h"

namespace veyran::content {
namespace {

// The pass's foot: on the mountain's west side past its miniboss's arena, off the road up the middle
// of the overworld, so the gusts blow toward the region's edge, never across the road. Its slope
// climbs on past the end of the region's floor.
constexpr engine::Vector3 kMountainPassOrigin{-24, 0, 225};

using Corvo::OpenWorld::RegionLoading::Region;

// The switch has no default case, so a compiler that warns about unhandled enum values can point
// out a state added later; the last return covers a value outside the four.
const char* StateName(Region::LoadState state) {
    switch (state) {
        case Region::LoadState::Loading:
            return "loading";
        case Region::LoadState::Loaded:
            return "loaded";
        case Region::LoadState::Unloading:
            return "unloading";
        case Region::LoadState::Unloaded:
            return "unloaded";
    }
    return "unknown";
}

// Tells the run's log how the overworld streams: a line whenever a region changes state.
class OverworldReport : public engine::Component {
public:
    // The state at this moment is taken as already known, so the first line logged for a region is
    // its first change after this call, not the state it began in.
    void Watch(Region* region) { watched_.push_back({region, region->loadState()}); }

private:
    struct Watched {
        engine::Ref<Region> region;
        Region::LoadState last;
    };
    // States are compared once per update, so one that is entered and left between two updates is
    // not logged. A region that has been destroyed gives a null reference and is skipped, while
    // its entry stays in the list.
    void Update() override {
        for (Watched& entry : watched_) {
            const Region* region = entry.region.Get();
            if (!region || region->loadState() == entry.last) continue;
            // Remembering the new state is what keeps the log to one line per change, not one per
            // frame.
            entry.last = region->loadState();
            engine::Log::Message("Region \"{}\" {}", region->sceneName(), StateName(entry.last));
        }
    }
    std::vector<Watched> watched_;
};

// The outline's corners go round the rectangle in order, so its edges never cross: the forest's
// run (40, 70), (40, -40), (-40, -40), (-40, 70) in x and z. Each region is watched after its
// scene name and outline are set.
void BuildOverworld(engine::Scene&) {
    const int regionsLayer = engine::LayerMask::NameToLayer("Regions");
    auto* report = engine::GameObject::Create("OverworldReport")->AddComponent<OverworldReport>();
    for (const OverworldRegion& area : kOverworldRegions) {
        engine::GameObject* object = engine::GameObject::Create(std::string(area.object));
        object->SetLayer(regionsLayer);
        auto* region = object->AddComponent<Region>();
        region->SetSceneName(std::string(area.sceneName));
        // The object stands at the origin, so the outline is the world rectangle.
        region->SetPolygonPoints({{area.maxX, 0, area.maxZ},
                                  {area.maxX, 0, area.minZ},
                                  {area.minX, 0, area.minZ},
                                  {area.minX, 0, area.maxZ}});
        report->Watch(region);
    }
}

// Positions here are in world space, taken straight from the row, because the scene's objects have
// no parent that would shift them.
void BuildRegionScene(const OverworldRegion& area) {
    engine::GameObject* floor = engine::GameObject::Create(std::string(area.object) + "Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    const float width = area.maxX - area.minX, length = area.maxZ - area.minZ;
    // The box is one unit thick and its centre lies half a unit down, so its top is at height 0,
    // where the markers stand. The forest's floor is 80 by 110, centred at (0, -0.5, 15).
    floor->transform().SetPosition({(area.minX + area.maxX) / 2, -0.5f, (area.minZ + area.maxZ) / 2});
    floor->AddComponent<engine::BoxCollider>()->SetSize({width, 1, length});
    for (const OverworldPosition& place : area.positions) {
        // The marker bears the same name as the PositionData asset made from this row, so one name
        // finds either.
        engine::GameObject* marker = engine::GameObject::Create(std::string(place.name));
        marker->transform().SetPosition(place.position);
        marker->transform().SetRotation(engine::math::YawRotation(place.angle));
    }
    BuildRegionMiniboss(area);
    BuildThrumDoor(area.object);
    BuildRegionMusic(area);
    BuildRegionAmbience(area);
}

// The assets are made for all regions at once, apart from the region scenes, so a position can be
// looked up while its region is streamed out.
void LoadOverworldPositions() {
    for (const OverworldRegion& area : kOverworldRegions)
        for (const OverworldPosition& place : area.positions)
            engine::Assets::Create<PositionData>(std::string(place.name), place.position, place.angle);
}

// These objects do their work through their constructors, during static initialisation. The tables
// and frame counts they read are constexpr and so are ready by then, whatever the order of the
// source files.
const engine::PreloadedAsset kPositions(&LoadOverworldPositions);
const engine::SceneRegistrar kOverworld(std::string(kOverworldScene), &BuildOverworld);
// The lambda is needed because a scene's builder is called with the scene, while BuildRegionScene
// wants the region's row.
const engine::SceneRegistrar kForest(
    std::string(kOverworldRegions[0].sceneName),
    [](engine::Scene&) { BuildRegionScene(kOverworldRegions[0]); }, kRegionSceneFrames);
const engine::SceneRegistrar kCity(
    std::string(kOverworldRegions[1].sceneName),
    [](engine::Scene&) {
        // The shared floor and markers are laid first, and the city's own content is added on top.
        BuildRegionScene(kOverworldRegions[1]);
        BuildCityChase(kCityChasePlace);
        BuildCityMovers(kCityMoversPlace);
        BuildCityWalkways();
        BuildCityBeard();
        BuildCityDecorations();
        BuildCityCats();
        BuildCityExperiment();
    },
    kRegionSceneFrames);
const engine::SceneRegistrar kSnowyMountain(
    std::string(kOverworldRegions[2].sceneName),
    [](engine::Scene&) {
        BuildRegionScene(kOverworldRegions[2]);
        BuildMountainFountain();
        // The pass starts at z = 225, inside the mountain's stretch of 160 to 250, which leaves 25
        // units of floor beyond its foot.
        BuildMountainPass(kMountainPassOrigin);
        // Called with its default place, (-25, 0, 175), which must stay within the mountain's
        // footprint of x -40 to 40 and z 160 to 250.
        BuildMountainWhackamole();
        BuildMountainCritters();
        BuildMountainCooking();
        BuildMountainLumberYard();
    },
    kRegionSceneFrames);

}  // namespace
}  // namespace veyran::content
