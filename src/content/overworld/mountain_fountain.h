#pragma once

// The old fountain on the mountain's east slope, off the pass: four symbol blocks round its basin, each
// turned by the lever in front of it; with every block on its right face (the custom values
// "Fountain.Block1" to "Fountain.Block4" at 1) the basin's door opens and its waypoint shows. The
// blocks' faces last as long as the region's scene, so its build sets those values back to 0. Three symbols
// lie about the slope for the symbol hunt: using one finds it, lights it on the board beside the basin and
// counts it in "SymbolHunt.symbols"; the last one sets "Fountain.HuntComplete". A sign below the
// basin swaps its start tag for the symbols' tag once he comes near, and a frog sits on the basin's rim
// to be picked up (counted in "Mountain.FrogsFound"). The pieces wake the first time he comes near.

#include "engine/core/math.h"

namespace veyran::content {

inline constexpr engine::Vector3 kMountainFountainPlace{30, 0, 185};  // the basin's centre
inline constexpr int kMountainFountainBlocks = 4;
inline constexpr float kMountainFountainWakeDistance =
    15;  // metres: its pieces wake as he first comes this near
inline constexpr const char* kMountainFountainBlock = "Fountain.Block";  // then the block's number
inline constexpr const char* kMountainFountainHuntComplete = "Fountain.HuntComplete";
inline constexpr const char* kMountainFrogsFound = "Mountain.FrogsFound";
inline constexpr const char* kMountainFountainSymbols[] = {"Leaf", "Wave", "Flame"};

// The blocks, their levers, the door, the hunt's symbols and its board, in the mountain's region scene.
void BuildMountainFountain();

}  // namespace veyran::content
