#include "content/input/input_device_follower.h"

#include "engine/scene/game_object.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system.h"
#include "progression/application_config_data.h"

namespace veyran::content {

void InputDeviceFollower::LateUpdate() {
    const ApplicationConfigData* config = nullptr;
    for (const auto& ref : _inputSystems) {
        Corvo::Common::Input::InputSystem* set = ref.Get();
        if (!set || !set->deviceIndexPair().inputDeviceData) continue;
        // Looked up only once some set has a device: by then the configuration was found, so a
        // world without one is not told so every frame.
        if (!config) config = ApplicationConfigData::instance();
        if (!config) return;
        Corvo::Common::Input::InputDeviceData* device = config->GetCurrentInputDevice(true);
        if (!device) {
            // Keeping the last kind leaves the player a device that still works.
            _noDevice.Error(
                "InputDeviceFollower on \"{}\": the configuration gives no input device for the lead player "
                "(see the global references' device assets); the action sets keep their current device.",
                gameObject().name());
            return;
        }
        _noDevice.Reset();
        set->SetInputDeviceData(device);
    }
}

}  // namespace veyran::content
