/*
 * Looks up a device's icon records by action id with a linear scan that both public getters share.
 */
#include "player/input/input_device_data.h"

namespace Corvo::Common::Input {

const DeviceButtonIcon* InputDeviceData::Find(std::string_view id) const {
    for (const DeviceButtonIcon& icon : _deviceButtonIcons)
        if (icon.id == id) return &icon;
    return nullptr;
}

engine::Ref<engine::Sprite> InputDeviceData::GetDeviceButtonIcon(std::string_view id) const {
    const DeviceButtonIcon* icon = Find(id);
    return icon ? icon->sprite : engine::Ref<engine::Sprite>();
}

// The pointer leads into the stored icon list, so adding or replacing icons can leave it dangling;
// copy the string to keep it.
const std::string* InputDeviceData::GetTMPSpriteName(std::string_view id) const {
    const DeviceButtonIcon* icon = Find(id);
    return icon ? &icon->tmpSpriteName : nullptr;
}

}  // namespace Corvo::Common::Input
