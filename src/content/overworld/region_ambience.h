#pragma once

#include <string_view>

#include "content/overworld/overworld.h"

namespace veyran::content {

// The region's ambience bed: one instance for as long as the region scene is in, registered by its
// path so that designers' parameter events reach it ("Weather", 0 clear to 1 storm). The forest's
// grunt camp adds the crackle of its fires, an ambience zone over the camp.
void BuildRegionAmbience(const OverworldRegion& area);

inline constexpr const char* kForestCampFiresPath = "event:/Ambience/Forest/CampFires";

// The bed's path for the region's object ("Forest", "City", "SnowyMountain").
const char* RegionAmbiencePath(std::string_view region);

}  // namespace veyran::content
