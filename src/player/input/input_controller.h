#pragma once

#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/runtime_platform.h"
#include "engine/scene/component.h"

namespace Corvo::Common::Input {

class InputDeviceData;
class InputSystem;

// A poller: copies one kind of physical device into one action set, once per frame. A player's
// object carries pollers for every device kind and target side by side; only those whose target is
// the running one and whose device kinds include the set's current device write (InputActive).
class InputController : public engine::Component {
public:
    // ---- Operations for subclasses, in slot order --------------------------------------------------
    virtual InputSystem* GetCurrentInputSystem() const { return nullptr; }  // the set this poller writes
    // A set to write, with a device asset, on a listed target, and that device among the supported.
    virtual bool InputActive() const;
    virtual void UpdateInput() {}  // copies the device into the set
    // Forgets what the poller carries between frames (an eased value); runs before the first
    // UpdateInput after a stretch of inactivity, since the set was put at rest when its device changed.
    virtual void RestartInput() {}

    // ---- Authoring --------------------------------------------------------------------------------
    void SetSupportedPlatforms(std::vector<engine::RuntimePlatform> platforms) {
        _supportedPlatforms = std::move(platforms);
    }
    void SetSupportedDevices(std::vector<engine::Ref<InputDeviceData>> devices) {
        _supportedDevices = std::move(devices);
    }
    const std::vector<engine::RuntimePlatform>& supportedPlatforms() const { return _supportedPlatforms; }
    const std::vector<engine::Ref<InputDeviceData>>& supportedDevices() const { return _supportedDevices; }

private:
    void Update() override;  // the per-frame step: UpdateInput while InputActive

    std::vector<engine::RuntimePlatform> _supportedPlatforms;     // the targets this poller runs on
    std::vector<engine::Ref<InputDeviceData>> _supportedDevices;  // the device kinds it reads
    bool _activeLastFrame = false;                                // InputActive at the last per-frame step
};

}  // namespace Corvo::Common::Input
