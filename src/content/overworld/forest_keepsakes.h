#pragma once

// The finds on the forest road between the ranger and the grunt camp, where a new game's first walk
// crosses them: a lost badge (a plain collectable), a trinket, a record and a stat orb, each a
// volume across the road. The forest's treasure map, which shows their places, is sold, not found.

#include "engine/core/math.h"

class ItemDatabase;
class RecordData;
class StatOrbData;
class TrinketData;

namespace veyran::content {

inline constexpr const char* kForestBadgeID = "Forest.RangersBadge";  // the collectable's own id
inline constexpr float kForestKeepsakesFirstZ = 15;                   // the first volume, up the road
inline constexpr float kForestKeepsakesSpacing = 3;                   // metres between two volumes

// The keepsake tables and the forest's finds, preloaded with the item table they add the map to.
void LoadKeepsakeAssets(ItemDatabase& items);
TrinketData* ForestTrinket();
RecordData* ForestRecord();
StatOrbData* ForestStatOrb();

// The four volumes across the road (in the game scene, beside the forest story).
void BuildForestKeepsakes();

}  // namespace veyran::content
