/*
 * Gates a subclass's polling each frame on its set, the set's device and the running platform, and
 * tells the subclass when polling resumes.
 */
#include "player/input/input_controller.h"

#include <algorithm>

#include "engine/input/input.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system.h"

namespace Corvo::Common::Input {

bool InputController::InputActive() const {
    const InputSystem* set = GetCurrentInputSystem();
    if (!set) return false;
    const InputDeviceData* device = set->deviceIndexPair().inputDeviceData.Get();
    if (!device) return false;
    const engine::RuntimePlatform running = engine::Input::platform();
    if (std::find(_supportedPlatforms.begin(), _supportedPlatforms.end(), running) ==
        _supportedPlatforms.end())
        return false;
    // Devices match by object identity, so a different device object with equal contents does not
    // count.
    for (const auto& supported : _supportedDevices)
        if (supported.Get() == device) return true;
    return false;
}

void InputController::Update() {
    const bool active = InputActive();
    // Also runs on the first active frame, since the flag starts false, and must precede
    // UpdateInput so stale carried values are not written.
    if (active && !_activeLastFrame) RestartInput();
    _activeLastFrame = active;
    if (active) UpdateInput();
}

}  // namespace Corvo::Common::Input
