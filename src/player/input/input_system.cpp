/*
 * Changes the device and player index that feed an action set, putting the set at rest only when
 * the device differs.
 */
#include "player/input/input_system.h"

#include "player/input/input_device_data.h"

namespace Corvo::Common::Input {

void InputSystem::SetDeviceIndexPair(const InputDeviceIndexPair& pair) {
    SetInputDeviceData(pair.inputDeviceData);
    deviceIndexPair_.index = pair.index;
}

void InputSystem::SetInputDeviceData(engine::Ref<InputDeviceData> device) {
    // Assigning the same device again must not cancel buttons being held.
    if (device.Get() == deviceIndexPair_.inputDeviceData.Get()) return;
    deviceIndexPair_.inputDeviceData = device;
    ResetToRest();
}

}  // namespace Corvo::Common::Input
