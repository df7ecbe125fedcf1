#pragma once

#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"
#include "player/input/input_system_character.h"
#include "player/input/input_system_menu.h"

class Actor_Player;

// A player's entry to the input layer: holds the player's character and menu action sets, gives
// them the player's device kind and player index, and blocks either set for a number of frames on
// request (menus, popups and the form wheel block the character set briefly as they close, so the
// press that closed them does not also act in the game). While the game is paused the character set
// stays blocked. Gameplay reads its buttons and axes through this behaviour.
//
// Blocking windows are counted down in this component's own late-frame call, after all frame
// updates: a window of n frames opened during a frame's updates keeps the set idle for the rest of
// that frame and the next n - 1 frames. A new request replaces the remaining count, even a shorter
// one. The sets' `disabled` flags are owned here: the late call rewrites them every frame.
class Actor_Input : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    InputSystem_Character* inputSystem_Character() const {
        return _inputSystem_Character.Get();
    }                                                                               // may be none
    InputSystem_Menu* inputSystem_Menu() const { return _inputSystem_Menu.Get(); }  // may be none
    int characterInputDisabledFrames() const { return _characterInputDisabledFrames; }
    int menuInputDisabledFrames() const { return _menuInputDisabledFrames; }

    // ---- Commands ---------------------------------------------------------------------------------
    void DisableCharacterInputForFrames(int frames);  // the character set is idle at once
    void DisableMenuInputForFrames(int frames);       // the menu set is idle at once
    // The player index of both sets (0 the lead player, 1 the second); the gamepad pollers read the
    // pad of that number, so a number outside 0 to 3 leaves them without a pad (logged).
    void SetPlayerIndex(int playerIndex);

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // caches the player behaviour, assigns the device
    void InitializeBehaviour(Actor* newActor) override;    // assigns the device again
    void DebugBehaviour() override;                        // "Input Device: <name>" on the debug text

    // ---- Authoring --------------------------------------------------------------------------------
    void SetInputSystems(InputSystem_Character* character, InputSystem_Menu* menu);

private:
    void LateUpdate() override;  // the engine's own late call: counts the windows down
    void AssignDevice();         // the configuration's device for the lead or the second player

    engine::Ref<InputSystem_Character> _inputSystem_Character;  // authored
    engine::Ref<InputSystem_Menu> _inputSystem_Menu;            // authored
    engine::Ref<Actor_Player> _player;                          // sibling; none: treated as the lead player
    int _characterInputDisabledFrames = 0;                      // frames left in the character set's window
    int _menuInputDisabledFrames = 0;                           // frames left in the menu set's window
};
