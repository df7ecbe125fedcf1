/*
 * Answers two questions about the running platform, which each call asks afresh of engine::Input:
 * which input device asset a player uses, and which table row serves the platform. The device
 * comes from the shared global references and not from the table, so a row's own _inputDevice
 * plays no part in GetCurrentInputDevice.
 */
#include "progression/application_config_data.h"

#include <algorithm>

#include "engine/input/input.h"
#include "foundation/utility/global_references.h"
#include "player/input/input_device_data.h"

Corvo::Common::Input::InputDeviceData* ApplicationConfigData::GetCurrentInputDevice(bool leadPlayer) const {
    const GlobalReferences* globals = GlobalReferences::instance();
    if (!globals) return nullptr;
    using engine::RuntimePlatform;
    const RuntimePlatform platform = engine::Input::platform();
    if (engine::IsTouchPhone(platform)) return globals->mobileDevice.Get();
    switch (platform) {
        case RuntimePlatform::WindowsDesktop:
        case RuntimePlatform::LinuxDesktop:
        case RuntimePlatform::MacDesktop: {
            const auto& gamepad =
                platform == RuntimePlatform::MacDesktop ? globals->macXCIDevice : globals->xInputDevice;
            // Pad 0 alone decides, and only for the lead: with it unplugged the lead gets the
            // keyboard, while a second player still gets the gamepad asset.
            const bool keyboard = leadPlayer && !engine::Input::IsGamepadConnected(0);
            return keyboard ? globals->keyboardDevice.Get() : gamepad.Get();
        }
        default:
            return globals->xInputDevice.Get();
    }
}

bool PlatformInfo::PlatformSupported(engine::RuntimePlatform platform) const {
    return std::find(_platforms.begin(), _platforms.end(), platform) != _platforms.end();
}

const PlatformInfo* ApplicationConfigData::currentPlatformInfo() const {
    const engine::RuntimePlatform platform = engine::Input::platform();
    for (const PlatformInfo& info : _platforms)
        if (info.PlatformSupported(platform)) return &info;
    return nullptr;
}
