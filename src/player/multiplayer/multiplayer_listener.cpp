/*
 * Polls once a frame, setting the device kind before it reads pause; each press calls
 * BeginMultiplayer, even while the mode is already on.
 */
#include "player/multiplayer/multiplayer_listener.h"

#include "player/input/input_device_data.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/application_config_data.h"

void MultiplayerListener::Update() {
    InputSystem_Menu* inputSystem = _inputSystem.Get();
    if (!inputSystem) return;
    if (const ApplicationConfigData* config = ApplicationConfigData::instance())
        inputSystem->SetInputDeviceData(config->GetCurrentInputDevice(false));
    if (inputSystem->pause.onDown()) Multiplayer::BeginMultiplayer();
}
