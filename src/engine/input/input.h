#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/input/gamepad_state.h"
#include "engine/input/input_script.h"
#include "engine/input/key_code.h"
#include "engine/input/runtime_platform.h"

namespace engine {

// The input devices of the current runtime (InputService), as game code reads them and as tests
// and the runner's input script set them. Everything is a held state: edges (pressed this frame)
// are the game's own business. Values written between frames are seen by the next frame's
// per-frame calls; the mouse movement of a frame is whatever was moved before that frame began.
//
// Bad input never throws: a pad index outside 0 to 3, a mouse button outside 0 to 2 or an unknown
// axis or touch-control name is logged as an error and reads as the neutral value (released,
// centred, disconnected); a value that is not finite is refused with an error, one out of range is
// clamped with a warning.
class Input {
public:
    static constexpr int kGamepadCount = 4;
    static constexpr int kMouseButtonCount = 3;

    // ---- Keyboard ---------------------------------------------------------------------------------
    static bool GetKey(KeyCode key);  // held
    static void SetKey(KeyCode key, bool held);

    // ---- Mouse ------------------------------------------------------------------------------------
    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    static void SetMouseButton(int button, bool held);
    static void MoveMouse(const Vector2& delta);  // adds to the movement the next frame reports
    static Vector2 mouseDelta();                  // this frame's movement (+x right, +y up)
    // The pointer: the mouse's place on the screen, in pixels from the bottom left corner; on a touch
    // screen, where the first finger is. Kept apart from the movement above.
    static Vector2 mousePosition();
    static void SetMousePosition(const Vector2& pixels);
    static int touchCount();  // fingers on the screen
    static void SetTouchCount(int count);

    // Named axes of the keyboard and mouse, unsmoothed: "Horizontal" (D or Right Arrow minus A or
    // Left Arrow), "Vertical" (W or Up Arrow minus S or Down Arrow), "Mouse X" and "Mouse Y" (this
    // frame's movement). Any other name: an error (once per name) and 0.
    static float GetAxisRaw(std::string_view name);

    // ---- On-screen touch controls (names in TouchLayout) -------------------------------------------
    static bool GetTouchButton(std::string_view name);
    static void SetTouchButton(std::string_view name, bool held);
    static float GetTouchAxisRaw(std::string_view name);  // as set, in [-1, 1]
    static float GetTouchAxis(std::string_view name);     // smoothed: follows the raw value over frames
    static void SetTouchAxis(std::string_view name, float value);
    static void SetTouchAxisSmoothing(float unitsPerSecond);  // 3 by default; 0 or less: no smoothing

    // ---- Gamepads, by pad index 0 to 3 -------------------------------------------------------------
    // A pad that is written to counts as connected; a disconnected pad reads as GamepadState{}.
    static GamepadState GetGamepad(int pad);
    static bool IsGamepadConnected(int pad);
    static void SetGamepad(int pad, const GamepadState& state);  // the whole state, connected included
    static void SetGamepadConnected(int pad, bool connected);    // disconnecting also releases it all
    static void SetGamepadButton(int pad, GamepadButton button, bool held);
    static void SetGamepadStick(int pad, GamepadSide side, const Vector2& value);  // components in [-1, 1]
    static void SetGamepadTrigger(int pad, GamepadSide side, float value);         // [0, 1]

    // ---- Rumble -----------------------------------------------------------------------------------
    static void SetRumble(int pad, float lowFrequency, float highFrequency);  // motor speeds in [0, 1]
    static GamepadRumble GetRumble(int pad);                                  // as last set

    // ---- The running platform ----------------------------------------------------------------------
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);

    // ---- The input script -------------------------------------------------------------------------
    // Plays `script` from its first line, against the runtime's real time; replaces any script
    // playing. Each line is applied at the input point of the first frame whose real time has
    // reached the line's time, and logged as a message.
    static void PlayScript(InputScript script);
    static bool scriptFinished();  // every line applied (true when no script was given)

    // Releases everything (keys, buttons, sticks, triggers, touch controls) and stops rumble; pads
    // stay connected.
    static void ReleaseAll();
};

}  // namespace engine
