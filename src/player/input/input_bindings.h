#pragma once

#include <string>

#include "engine/core/log.h"
#include "engine/input/gamepad_state.h"
#include "player/input/input_button.h"

class InputSystem_Character;
class InputSystem_Menu;

// What the pollers share: the analogue-to-button rule and the gamepad layout, which every pad
// poller (XInput, and the console pads mapped like it) writes the same way.
namespace InputBindings {

// An analogue value read as a button: pressed at kPressAt or more, released at kReleaseAt or less,
// and not updated at all in between (so the button keeps its flags, edges included).
inline constexpr float kPressAt = 0.6f;
inline constexpr float kReleaseAt = 0.4f;
void UpdateWithHysteresis(Corvo::Common::Input::InputButton& button, float value);

// A stick or d-pad pushed this far counts as a direction press in the menus.
inline constexpr float kMenuDirectionAt = 0.6f;
// The form wheel follows the move stick once it is pushed past this length.
inline constexpr float kWheelStickSwitch = 0.75f;

void WriteGamepadCharacter(InputSystem_Character& set, const engine::GamepadState& pad);
void WriteGamepadMenu(InputSystem_Menu& set, const engine::GamepadState& pad);

// Reads pad `pad` into `state` when it is 0 to 3. Any other number keeps `state` (the last pad read)
// and logs one error through the poller's `badPad` latch until the number changes or a pad is read.
void ReadPad(int pad, engine::GamepadState& state, engine::LogOnce& badPad, const char* pollerName,
             const std::string& objectName);

}  // namespace InputBindings
