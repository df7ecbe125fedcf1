/*
 * Gives game code, tests and the input script one set of static calls over the current runtime's
 * InputService. Setters that check their input do so before touching the service, so a refused
 * call changes nothing. Reads go through a fallback that works without a runtime. Writes to keys,
 * buttons and whole pads also cancel a pending tap release of the same control, so the latest
 * write decides what is held.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/input/detail/input_service.h"

namespace engine {
namespace {

// Unlike Reading(), this makes no check that a runtime exists: a write needs a service to land in.
InputService& Devices() {
    return Runtime::Current().Get<InputService>();
}

// Reads made with no runtime at all see nothing held.
const InputService& Reading() {
    if (Runtime::Exists()) return Runtime::Current().Get<InputService>();
    // Built once, on the first read without a runtime, and const, so no call can leave state
    // behind in it.
    static const InputService neutral{InputService::Detached{}};
    return neutral;
}

// Has to pass before pads_ or rumble_ is indexed: the arrays do not check bounds, and -1 cast to
// size_t becomes a huge index.
bool ValidPad(int pad, const char* operation) {
    if (pad >= 0 && pad < Input::kGamepadCount) return true;
    Log::Error(
        "Input.{}: pad index {} is outside 0 to 3; the call is ignored and the pad reads as disconnected.",
        operation, pad);
    return false;
}

bool ValidMouseButton(int button, const char* operation) {
    if (button >= 0 && button < Input::kMouseButtonCount) return true;
    Log::Error("Input.{}: mouse button {} is not 0 (left), 1 (right) or 2 (middle); it reads as released.",
               operation, button);
    return false;
}

bool ValidKey(KeyCode key, const char* operation) {
    if (static_cast<int>(key) < kKeyCodeCount) return true;
    Log::Error("Input.{}: {} is not a key; it reads as released.", operation, static_cast<int>(key));
    return false;
}

// Refuses a value that is not finite, clamps one outside [low, high] with a warning.
bool Checked(float& value, float low, float high, const char* what) {
    // Comes before the range test because NaN compares false with both bounds and would pass as
    // being in range.
    if (!std::isfinite(value)) {
        Log::Error("Input: {} must be a finite number; the value is ignored.", what);
        return false;
    }
    if (value < low || value > high) {
        Log::Warning("Input: {} {:f} is outside [{:f}, {:f}]; it is clamped.", what, value, low, high);
        // Written back through the reference, so the caller stores the clamped number: a stick
        // component of 1.5 becomes 1 and the call still succeeds.
        value = std::clamp(value, low, high);
    }
    return true;
}

// Returns the index into touchButtons_, or a negative number once the unknown name is logged;
// callers must test the sign before indexing.
int TouchButton(std::string_view name, const char* operation) {
    const int index = TouchLayout::ButtonIndex(name);
    if (index < 0)
        Log::Error("Input.{}: the touch layout has no button \"{}\"; it reads as released.", operation, name);
    return index;
}

int TouchAxis(std::string_view name, const char* operation) {
    const int index = TouchLayout::AxisIndex(name);
    if (index < 0)
        Log::Error("Input.{}: the touch layout has no axis \"{}\"; it reads as 0.", operation, name);
    return index;
}

// Two keys for the same direction count once and opposite directions cancel: D with Right Arrow
// gives 1 - 0 = 1, and holding A as well gives 1 - 1 = 0.
template <class Keys>
float KeyPair(const Keys& keys, KeyCode plus, KeyCode plusAlt, KeyCode minus, KeyCode minusAlt) {
    const auto held = [&](KeyCode key) { return keys[static_cast<size_t>(key)]; };
    return (held(plus) || held(plusAlt) ? 1.0f : 0.0f) - (held(minus) || held(minusAlt) ? 1.0f : 0.0f);
}

}  // namespace

// ---- keyboard and mouse --------------------------------------------------------------------------

bool Input::GetKey(KeyCode key) {
    // The check must stay on the left: && then skips the array access for a key out of range.
    return ValidKey(key, "GetKey") && Reading().keys_[static_cast<size_t>(key)];
}

void Input::SetKey(KeyCode key, bool held) {
    if (!ValidKey(key, "SetKey")) return;
    InputService& service = Devices();
    service.keys_[static_cast<size_t>(key)] = held;
    // Without this, a key tapped by the script and then set as held by the game would be let go at
    // the next input point.
    service.ForgetTap({InputControl::Kind::Key, key, 0, {}});
}

bool Input::GetMouseButton(int button) {
    return ValidMouseButton(button, "GetMouseButton") && Reading().mouseButtons_[static_cast<size_t>(button)];
}

void Input::SetMouseButton(int button, bool held) {
    if (!ValidMouseButton(button, "SetMouseButton")) return;
    InputService& service = Devices();
    service.mouseButtons_[static_cast<size_t>(button)] = held;
    service.ForgetTap({InputControl::Kind::MouseButton, {}, button, {}});
}

void Input::MoveMouse(const Vector2& delta) {
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) {
        Log::Error("Input.MoveMouse: the movement must be finite; it is ignored.");
        return;
    }
    // Added to the pending sum, as OnInput overwrites mouseDelta_ each frame. Moves of (3, 0) and
    // (2, 1) between two frames are reported as (5, 1).
    Devices().pendingMouse_ += delta;
}

Vector2 Input::mouseDelta() {
    return Reading().mouseDelta_;
}

Vector2 Input::mousePosition() {
    return Reading().mousePosition_;
}

void Input::SetMousePosition(const Vector2& pixels) {
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) {
        Log::Error("Input.SetMousePosition: the position must be finite; it is ignored.");
        return;
    }
    Devices().mousePosition_ = pixels;
}

int Input::touchCount() {
    return Reading().touchCount_;
}

void Input::SetTouchCount(int count) {
    if (count < 0) {
        Log::Error("Input.SetTouchCount: {} fingers is not a count; it reads as 0.", count);
        // A negative count is still written, as 0, so it replaces the earlier count instead of
        // leaving it in place.
        count = 0;
    }
    Devices().touchCount_ = count;
}

float Input::GetAxisRaw(std::string_view name) {
    const InputService& service = Reading();
    if (name == "Horizontal")
        return KeyPair(service.keys_, KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
    if (name == "Vertical")
        return KeyPair(service.keys_, KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
    // The mouse axes are plain movement in the caller's units, so unlike the key axes they are not
    // limited to [-1, 1].
    if (name == "Mouse X") return service.mouseDelta_.x;
    if (name == "Mouse Y") return service.mouseDelta_.y;
    auto& reported = Devices().reportedAxisNames_;
    // Names already reported are kept in the service, so a misspelt axis polled each frame logs
    // one error, not one per frame.
    if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
        reported.emplace_back(name);
        Log::Error(
            "Input.GetAxisRaw: there is no axis \"{}\" (the keyboard and mouse have \"Horizontal\", "
            "\"Vertical\", \"Mouse X\" and \"Mouse Y\"); it reads as 0.",
            name);
    }
    return 0;
}

// ---- touch controls ------------------------------------------------------------------------------

bool Input::GetTouchButton(std::string_view name) {
    const int index = TouchButton(name, "GetTouchButton");
    return index >= 0 && Reading().touchButtons_[static_cast<size_t>(index)];
}

void Input::SetTouchButton(std::string_view name, bool held) {
    const int index = TouchButton(name, "SetTouchButton");
    if (index < 0) return;
    InputService& service = Devices();
    service.touchButtons_[static_cast<size_t>(index)] = held;
    service.ForgetTap({InputControl::Kind::TouchButton, {}, index, {}});
}

float Input::GetTouchAxisRaw(std::string_view name) {
    const int index = TouchAxis(name, "GetTouchAxisRaw");
    return index >= 0 ? Reading().touchAxesRaw_[static_cast<size_t>(index)] : 0.0f;
}

float Input::GetTouchAxis(std::string_view name) {
    const int index = TouchAxis(name, "GetTouchAxis");
    return index >= 0 ? Reading().touchAxesSmoothed_[static_cast<size_t>(index)] : 0.0f;
}

void Input::SetTouchAxis(std::string_view name, float value) {
    const int index = TouchAxis(name, "SetTouchAxis");
    // Only the raw value changes here. The smoothed one follows when OnInput next updates the
    // axes, even with smoothing off; for a script line that is later in the same input point.
    if (index >= 0 && Checked(value, -1, 1, "a touch axis value"))
        Devices().touchAxesRaw_[static_cast<size_t>(index)] = value;
}

void Input::SetTouchAxisSmoothing(float unitsPerSecond) {
    if (!std::isfinite(unitsPerSecond)) {
        Log::Error("Input.SetTouchAxisSmoothing: the speed must be finite; it is left unchanged.");
        return;
    }
    // Zero and negative speeds are stored as they are; OnInput then copies the raw value instead
    // of stepping toward it.
    Devices().touchAxisSpeed_ = unitsPerSecond;
}

// ---- gamepads ------------------------------------------------------------------------------------

GamepadState Input::GetGamepad(int pad) {
    if (!ValidPad(pad, "GetGamepad")) return {};
    const GamepadState& state = Reading().pads_[static_cast<size_t>(pad)];
    // SetGamepad can store a state with buttons held but connected false; returning the default
    // keeps those values from reaching the caller.
    return state.connected ? state : GamepadState{};
}

bool Input::IsGamepadConnected(int pad) {
    return ValidPad(pad, "IsGamepadConnected") && Reading().pads_[static_cast<size_t>(pad)].connected;
}

void Input::SetGamepad(int pad, const GamepadState& state) {
    if (!ValidPad(pad, "SetGamepad")) return;
    // A copy, because the checks below clamp values in place.
    GamepadState checked = state;
    bool finite = true;
    // Checked stands to the left of && so that it runs for each component even after one has
    // failed, and each bad value gets its own log line.
    for (float* value :
         {&checked.leftStick.x, &checked.leftStick.y, &checked.rightStick.x, &checked.rightStick.y})
        finite = Checked(*value, -1, 1, "a stick component") && finite;
    for (float* value : {&checked.leftTrigger, &checked.rightTrigger})
        finite = Checked(*value, 0, 1, "a trigger value") && finite;
    // All or nothing: a single NaN component refuses the whole state, buttons and connected flag
    // included.
    if (!finite) return;
    InputService& service = Devices();
    service.pads_[static_cast<size_t>(pad)] = checked;
    // The new state settles all of the pad's buttons. A tap release left over would clear a bit of
    // it, and would mark the pad connected even if the state says otherwise.
    service.ForgetPadTaps(pad);
}

void Input::SetGamepadConnected(int pad, bool connected) {
    if (!ValidPad(pad, "SetGamepadConnected")) return;
    InputService& service = Devices();
    GamepadState& state = service.pads_[static_cast<size_t>(pad)];
    if (!connected) {
        state = {};
        service.ForgetPadTaps(pad);  // a tap's release would connect the pad again
    }
    // Connecting changes only this flag, so a pad that was already connected keeps what it holds.
    state.connected = connected;
}

void Input::SetGamepadButton(int pad, GamepadButton button, bool held) {
    if (!ValidPad(pad, "SetGamepadButton")) return;
    InputService& service = Devices();
    GamepadState& state = service.pads_[static_cast<size_t>(pad)];
    // Applies to a release as well as a press, so letting go of a button on a disconnected pad
    // connects it.
    state.connected = true;
    const auto bit = static_cast<uint16_t>(button);
    // The bit operations work on int, hence the casts back. With A and Start held (0x0011),
    // releasing A leaves 0x0010.
    state.buttons =
        held ? static_cast<uint16_t>(state.buttons | bit) : static_cast<uint16_t>(state.buttons & ~bit);
    service.ForgetTap({InputControl::Kind::PadButton, {}, pad, button});
}

void Input::SetGamepadStick(int pad, GamepadSide side, const Vector2& value) {
    if (!ValidPad(pad, "SetGamepadStick")) return;
    Vector2 checked = value;
    // Both components must pass before either is stored, so a bad y cannot leave a half-updated
    // stick. Each is clamped by itself and the length is not limited: (1, 1) stays as it is.
    if (!Checked(checked.x, -1, 1, "a stick component") || !Checked(checked.y, -1, 1, "a stick component"))
        return;
    GamepadState& state = Devices().pads_[static_cast<size_t>(pad)];
    state.connected = true;
    (side == GamepadSide::Left ? state.leftStick : state.rightStick) = checked;
}

void Input::SetGamepadTrigger(int pad, GamepadSide side, float value) {
    // The value is a by-value parameter, so clamping it here changes what is stored below but
    // nothing of the caller's.
    if (!ValidPad(pad, "SetGamepadTrigger") || !Checked(value, 0, 1, "a trigger value")) return;
    GamepadState& state = Devices().pads_[static_cast<size_t>(pad)];
    state.connected = true;
    (side == GamepadSide::Left ? state.leftTrigger : state.rightTrigger) = value;
}

// ---- rumble --------------------------------------------------------------------------------------

void Input::SetRumble(int pad, float lowFrequency, float highFrequency) {
    if (!ValidPad(pad, "SetRumble")) return;
    // Both speeds are checked before the pair is stored, so one bad speed leaves both motors as
    // they were. The pad's connected flag is neither tested nor set.
    if (!Checked(lowFrequency, 0, 1, "a rumble motor speed") ||
        !Checked(highFrequency, 0, 1, "a rumble motor speed"))
        return;
    Devices().rumble_[static_cast<size_t>(pad)] = {lowFrequency, highFrequency};
}

GamepadRumble Input::GetRumble(int pad) {
    return ValidPad(pad, "GetRumble") ? Reading().rumble_[static_cast<size_t>(pad)] : GamepadRumble{};
}

// ---- platform, script, reset ---------------------------------------------------------------------

RuntimePlatform Input::platform() {
    return Reading().platform_;
}

void Input::SetPlatform(RuntimePlatform platform) {
    Devices().platform_ = platform;
}

void Input::PlayScript(InputScript script) {
    InputService& service = Devices();
    // Taps pressed by the previous script stay in tapsToRelease_, so replacing a script halfway
    // through a tap still releases the control.
    service.script_ = std::move(script);
    // An index left from the old script would skip lines of the new one. Line times count from the
    // runtime's clock, not from this call: started at 10 s, a line for 2 s is already due.
    service.nextScriptEvent_ = 0;
    // A line due before the script was handed over is applied at the next input point.
}

bool Input::scriptFinished() {
    const InputService& service = Reading();
    // Counts lines applied, not their after-effects: when the last line is a tap, this turns true
    // while the control is still held until the next input point.
    return service.nextScriptEvent_ >= service.script_.events().size();
}

// The pointer position, the platform and the script are left alone, so a script that is playing
// goes on and may press controls again at the next input point.
void Input::ReleaseAll() {
    InputService& service = Devices();
    service.keys_.fill(false);
    service.mouseButtons_.fill(false);
    // The pending movement is cleared too, or it would show up as the next frame's movement.
    service.mouseDelta_ = service.pendingMouse_ = {0, 0};
    service.touchCount_ = 0;
    // Only the connected flag is carried over; the remaining members take their defaults, which
    // means nothing held and sticks centred.
    for (GamepadState& pad : service.pads_) pad = GamepadState{pad.connected};
    service.rumble_.fill({});
    service.touchButtons_.fill(false);
    service.touchAxesRaw_.fill(0);
    // Without this the smoothed axes would glide back to 0 over the next frames, taking about a
    // third of a second from 1 at the default speed.
    service.touchAxesSmoothed_.fill(0);
    // The tapped controls are released already, so their pending releases have nothing left to do.
    service.tapsToRelease_.clear();
}

}  // namespace engine
