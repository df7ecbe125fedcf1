#pragma once

#include "engine/core/math.h"

namespace Corvo::OpenWorld::RegionLoading {

// The ground plane on which region footprints and agents meet.
class RegionUtilities {
public:
    // The ground-plane point of a world position: (x, z).
    static engine::Vector2 WorldToRegionPoint(const engine::Vector3& position) {
        return {position.x, position.z};
    }
};

}  // namespace Corvo::OpenWorld::RegionLoading
