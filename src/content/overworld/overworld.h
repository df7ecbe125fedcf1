#pragma once

// The shipped overworld: one world scene, "Overworld", holding a region for each of three areas laid
// end to end along +z (a forest, a city and a snowy mountain). Each area's content is its own
// sub-scene, streamed in and out around the players: a floor over the area's footprint and a few
// named positions (PositionData assets, and a marker object at each in the sub-scene).

#include <array>
#include <string_view>

#include "engine/core/math.h"
#include "engine/scenes/scene_manager.h"

namespace veyran::content {

inline constexpr std::string_view kOverworldScene = "Overworld";

struct OverworldPosition {
    std::string_view name;  // of the PositionData asset and of its marker
    engine::Vector3 position;
    float angle;  // yaw, degrees
};

struct OverworldRegion {
    std::string_view object;     // the region's object in the world scene
    std::string_view sceneName;  // its sub-scene
    // The footprint: a rectangle on the ground plane, world metres.
    float minX, maxX, minZ, maxZ;
    std::array<OverworldPosition, 2> positions;
};

// In walking order. Neighbours share a border, so the floors join up.
inline constexpr std::array<OverworldRegion, 3> kOverworldRegions{{
    {"Forest",
     "Overworld_Forest",
     -40,
     40,
     -40,
     70,
     {{{"Overworld/ForestClearing", {0, 0, 0}, 0}, {"Overworld/ForestCampfire", {-20, 0, 40}, 90}}}},
    {"City",
     "Overworld_City",
     -40,
     40,
     70,
     160,
     {{{"Overworld/CityGate", {0, 0, 75}, 0}, {"Overworld/CityPlaza", {10, 0, 115}, 180}}}},
    {"SnowyMountain",
     "Overworld_SnowyMountain",
     -40,
     40,
     160,
     250,
     {{{"Overworld/MountainFoot", {0, 0, 165}, 0}, {"Overworld/MountainPass", {-15, 0, 230}, 270}}}},
}};

// A region's sub-scene is heavy: it takes this many frames to come in and to go.
inline constexpr engine::SceneFrames kRegionSceneFrames{45, 30};

}  // namespace veyran::content
