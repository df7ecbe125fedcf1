#pragma once

#include "content/overworld/overworld.h"

namespace veyran::content {

// The region scene's share of the overworld music: which track it belongs to, and its areas.
void BuildRegionMusic(const OverworldRegion& area);

}  // namespace veyran::content
