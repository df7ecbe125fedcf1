#pragma once

#include "foundation/events/secure_event.h"
#include "player/input/input_device_index_pair.h"

namespace Corvo::Common::Input {

class InputDeviceData;

// A device kind, such as the one a player has switched to.
class DeviceEvent : public Utility::SecureEvent<InputDeviceData*> {
public:
    DeviceEvent() = default;
};

// A device kind with the player it belongs to.
class DeviceIndexEvent : public Utility::SecureEvent<InputDeviceIndexPair> {
public:
    DeviceIndexEvent() = default;
};

}  // namespace Corvo::Common::Input
