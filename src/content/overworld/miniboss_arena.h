#pragma once

// A regional miniboss in its arena: the giant with its crystals in a row before it, its punch zone,
// its rain of rocks on warning rings, its area strike, the arena's platforms and falling hazards, its
// voice, and the little form it shrinks into. The fight starts once the lead player comes within
// kMinibossArenaReach of the boss. The log tells the fight: the start, each attack, each crystal,
// the flinches, the defeat; the defeat adds one to the custom value "MinibossesDefeated".

#include <string>

#include "engine/core/math.h"

class Miniboss;

namespace veyran::content {

enum class MinibossZone { Forest, City, Mountain };

inline constexpr float kMinibossArenaReach = 18;      // metres from the boss: the fight starts
inline constexpr float kMinibossCrystalsAhead = 12;   // metres in front of the boss (toward -z)
inline constexpr float kMinibossCrystalHealth = 3;    // health points each: three blows
inline constexpr float kMinibossLittleFormStays = 2;  // game seconds before the little form runs off

struct MinibossArena {
    std::string name;  // of the boss's object, and the start of every line the log gets
    MinibossZone zone = MinibossZone::Forest;
    engine::Vector3 centre{0, 0, 0};  // where the boss stands; it faces -z
    int crystals = 2;
    float crystalSpacing = 1.6f;  // metres between neighbouring crystals
};

// Builds the arena into the scene being built; answers its boss.
Miniboss* BuildMinibossArena(const MinibossArena& arena);

struct OverworldRegion;
// The region's own miniboss (forest, city or snowy mountain), in an arena to one side of its
// footprint, clear of the path through it; none for a region that has no boss.
Miniboss* BuildRegionMiniboss(const OverworldRegion& region);

}  // namespace veyran::content
