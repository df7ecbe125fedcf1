/*
 * Connects one player's two action sets to an input device and decides when they may be read. Both
 * setup calls choose the device from the configuration, using the sibling player behaviour to tell
 * the lead player from a second one. Blocking requests take effect at once by setting the flag
 * directly, and LateUpdate then counts them down and works the flag out again. Both sets are
 * optional, so each use checks for them.
 */
#include "player/input/actor_input.h"

#include <string>

#include "devtools/actor_debug.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor_player.h"
#include "player/input/input_device_data.h"
#include "progression/application_config_data.h"
#include "ui/menus/pause_receiver.h"

void Actor_Input::SetInputSystems(InputSystem_Character* character, InputSystem_Menu* menu) {
    _inputSystem_Character = character;
    _inputSystem_Menu = menu;
}

void Actor_Input::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _player = GetBehaviour<Actor_Player>();
    // Needs _player from the line above, because the device depends on whether this is the lead
    // player.
    AssignDevice();
}

void Actor_Input::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    if (!_inputSystem_Character || !_inputSystem_Menu)
        engine::Log::Error(
            "Actor_Input on \"{}\": the {} action set is not assigned; that set's actions read as idle for "
            "this player.",
            gameObject().name(), _inputSystem_Character ? "menu" : "character");
    // Chosen again so that a lead flag or configuration changed since the references were assigned
    // still reaches the sets.
    AssignDevice();
    // Sets the flag now; otherwise a character set initialised during a pause would not be blocked
    // until the first LateUpdate.
    if (InputSystem_Character* character = _inputSystem_Character.Get())
        character->SetDisabled(_characterInputDisabledFrames > 0 || PauseReceiver::paused());
}

void Actor_Input::AssignDevice() {
    const Actor_Player* player = _player.Get();
    const bool leadPlayer = player ? player->isLeadPlayer() : true;
    const ApplicationConfigData* config = ApplicationConfigData::instance();
    if (!config) return;  // the lookup has said why
    Corvo::Common::Input::InputDeviceData* device = config->GetCurrentInputDevice(leadPlayer);
    if (!device)
        engine::Log::Error(
            "Actor_Input on \"{}\": the configuration gives no input device for {} (see the global "
            "references' device assets); its action sets stay idle.",
            gameObject().name(), leadPlayer ? "the lead player" : "a second player");
    // A missing device is still handed on as null, and a poller whose set has no device does not
    // write.
    if (InputSystem_Character* character = _inputSystem_Character.Get())
        character->SetInputDeviceData(device);
    if (InputSystem_Menu* menu = _inputSystem_Menu.Get()) menu->SetInputDeviceData(device);
}

void Actor_Input::DisableCharacterInputForFrames(int frames) {
    // Even a request for 0 frames idles the set until the next LateUpdate, which finds no window
    // left and releases it unless the game is paused.
    _characterInputDisabledFrames = frames;
    if (InputSystem_Character* character = _inputSystem_Character.Get()) character->SetDisabled(true);
}

void Actor_Input::DisableMenuInputForFrames(int frames) {
    _menuInputDisabledFrames = frames;
    if (InputSystem_Menu* menu = _inputSystem_Menu.Get()) menu->SetDisabled(true);
}

void Actor_Input::SetPlayerIndex(int playerIndex) {
    // The check only reports: an index such as 4 is still passed to both sets below.
    if (playerIndex < 0 || playerIndex > 3)
        engine::Log::Error(
            "Actor_Input on \"{}\": player index {} names no gamepad (pads are 0 to 3); its gamepad pollers "
            "keep the last pad state read.",
            gameObject().name(), playerIndex);
    if (InputSystem_Character* character = _inputSystem_Character.Get())
        character->SetPlayerIndex(playerIndex);
    if (InputSystem_Menu* menu = _inputSystem_Menu.Get()) menu->SetPlayerIndex(playerIndex);
}

void Actor_Input::LateUpdate() {
    // The count drops before the flags are rewritten. A request for 3 during an update leaves 2, 1
    // and 0 after this and the next two late calls, so the set is released at the end of the third
    // frame.
    if (_characterInputDisabledFrames > 0) --_characterInputDisabledFrames;
    if (_menuInputDisabledFrames > 0) --_menuInputDisabledFrames;
    if (InputSystem_Character* character = _inputSystem_Character.Get())
        character->SetDisabled(_characterInputDisabledFrames > 0 || PauseReceiver::paused());
    // Pausing does not block the menu set; only its own window does.
    if (InputSystem_Menu* menu = _inputSystem_Menu.Get()) menu->SetDisabled(_menuInputDisabledFrames > 0);
}

void Actor_Input::DebugBehaviour() {
    ActorBehaviour::DebugBehaviour();
    Actor_Debug* debug = GetBehaviour<Actor_Debug>();
    if (!debug) return;
    const InputSystem_Character* character = _inputSystem_Character.Get();
    // The text reads "none" both without a character set and without a device on it.
    const Corvo::Common::Input::InputDeviceData* device =
        character ? character->deviceIndexPair().inputDeviceData.Get() : nullptr;
    debug->DisplayText("Input Device: " + (device ? device->name() : std::string("none")));
}
