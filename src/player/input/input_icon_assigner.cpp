/*
 * Puts the sprite for one action id on an image, looking up the player's current device afresh at
 * each assignment. Start, a new id and a device change all end in AssignIcon.
 */
#include "player/input/input_icon_assigner.h"

#include "engine/scene/game_object.h"
#include "player/input/input_device_data.h"
#include "progression/application_config_data.h"

void InputIconAssigner::Reset() {
    _image = GetComponent<engine::Image>();
}

void InputIconAssigner::OverrideIconId(std::string_view newId) {
    _iconID = std::string(newId);
    AssignIcon();
}

void InputIconAssigner::InputChangeReceived() {
    AssignIcon();
}

void InputIconAssigner::AssignIcon() {
    engine::Image* image = _image.Get();
    if (!image) return;
    const ApplicationConfigData* config = ApplicationConfigData::instance();
    // The argument is true for the lead player, hence the negation. A missing configuration or
    // device clears the sprite.
    const Corvo::Common::Input::InputDeviceData* device =
        config ? config->GetCurrentInputDevice(!_secondPlayer) : nullptr;
    image->SetSprite(device ? device->GetDeviceButtonIcon(_iconID) : engine::Ref<engine::Sprite>());
}
