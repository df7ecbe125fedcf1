#pragma once

namespace Corvo::Common::Utility {

// The older home of the remapping that ExtraMath::Map also gives; kept for the code that calls it.
class Map {
public:
    // (x - inMin) * (outMax - outMin) / (inMax - inMin) + outMin, unclamped; the bounds must differ.
    static float map(float x, float inMin, float inMax, float outMin, float outMax) {
        return (x - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
    }
};

}  // namespace Corvo::Common::Utility
