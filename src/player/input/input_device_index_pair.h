#pragma once

#include "engine/core/object.h"

namespace Corvo::Common::Input {

class InputDeviceData;

// Which device kind feeds an action set, and for which player.
struct InputDeviceIndexPair {
    InputDeviceIndexPair() = default;
    InputDeviceIndexPair(engine::Ref<InputDeviceData> newInputDeviceData, int newIndex)
        : inputDeviceData(newInputDeviceData), index(newIndex) {}

    engine::Ref<InputDeviceData> inputDeviceData;  // none: the set's pollers stay inactive
    int index = 0;  // 0 the lead player, 1 the second local player; the gamepad pollers' pad number
};

}  // namespace Corvo::Common::Input
