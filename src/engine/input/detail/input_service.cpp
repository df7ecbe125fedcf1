/*
 * Steps the input devices once per frame and turns script lines into device state. Script lines
 * and tap releases mostly go through the public Input setters, so they are checked like a write
 * from game code. Those setters write to the current runtime's service and call back into
 * ForgetTap here. That round trip dictates the two tap lists and the order of steps in Apply and
 * OnInput.
 */
#include "engine/input/detail/input_service.h"

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {
namespace {
// Compares only the fields its kind uses, so callers may leave the others at their defaults.
bool SameControl(const InputControl& a, const InputControl& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case InputControl::Kind::Key:
            return a.key == b.key;
        case InputControl::Kind::PadButton:
            return a.index == b.index && a.padButton == b.padButton;
        case InputControl::Kind::MouseButton:
        case InputControl::Kind::TouchButton:
            return a.index == b.index;
    }
    return false;
}
}  // namespace

InputService::InputService() {
    // Up to 16 pending taps fit without allocating during a frame; beyond that the vectors grow.
    // The swap in OnInput passes the two buffers back and forth, so both need the room.
    tapsToRelease_.reserve(16);
    tapsReleasing_.reserve(16);
}

InputService::InputService(Detached) {}

InputService::~InputService() = default;

void InputService::OnInput() {
    // Each release below ends in ForgetTap, which erases from tapsToRelease_; looping over that
    // same list would invalidate the loop. The other list was cleared last frame, so the swap also
    // leaves tapsToRelease_ empty for new taps.
    tapsReleasing_.swap(tapsToRelease_);
    // Must come before the script lines: a control tapped in two frames running is released here
    // and pressed again below, so the second tap still shows as held.
    for (const InputControl& control : tapsReleasing_) SetControl(control, false);
    tapsReleasing_.clear();

    const double now = Runtime::Current().time().unscaledTime;
    const auto& events = script_.events();
    // Stops at the first line not yet due, so lines are applied strictly in list order. A line at
    // 0.5 s already runs when the clock reads 0.49995.
    while (nextScriptEvent_ < events.size() && events[nextScriptEvent_].time <= now + kScriptTimeTolerance) {
        const InputScriptEvent& event = events[nextScriptEvent_++];
        Log::Message("Input script {}:{}: {}", script_.source(), event.line, event.text);
        Apply(event);
    }

    // Taken after the script, so a mouse line applied above counts in this very frame.
    mouseDelta_ = pendingMouse_;
    pendingMouse_ = {0, 0};

    // At the default speed of 3 and a 0.02 s frame the step is 0.06, so an axis needs about 17
    // frames from 0 to 1.
    const float step = touchAxisSpeed_ * Runtime::Current().time().unscaledDeltaTime;
    for (int i = 0; i < kTouchAxisCount; ++i)
        touchAxesSmoothed_[i] = touchAxisSpeed_ > 0
                                    ? math::MoveTowards(touchAxesSmoothed_[i], touchAxesRaw_[i], step)
                                    : touchAxesRaw_[i];
}

void InputService::SetControl(const InputControl& control, bool held) {
    switch (control.kind) {
        case InputControl::Kind::Key:
            Input::SetKey(control.key, held);
            break;
        case InputControl::Kind::MouseButton:
            Input::SetMouseButton(control.index, held);
            break;
        case InputControl::Kind::PadButton:
            Input::SetGamepadButton(control.index, control.padButton, held);
            break;
        case InputControl::Kind::TouchButton:
            Input::SetTouchButton(TouchLayout::kButtons[static_cast<size_t>(control.index)], held);
            break;
    }
}

void InputService::ForgetTap(const InputControl& control) {
    std::erase_if(tapsToRelease_, [&](const InputControl& tap) { return SameControl(tap, control); });
}

void InputService::ForgetPadTaps(int pad) {
    std::erase_if(tapsToRelease_, [&](const InputControl& tap) {
        return tap.kind == InputControl::Kind::PadButton && tap.index == pad;
    });
}

void InputService::Apply(const InputScriptEvent& event) {
    using Action = InputScriptEvent::Action;
    switch (event.action) {
        case Action::Press:
            SetControl(event.control, true);
            break;
        case Action::Release:
            SetControl(event.control, false);
            break;
        case Action::Tap:
            SetControl(event.control, true);
            // Recorded after the press, because the setter's ForgetTap drops any pending tap of
            // this control; the other way round the release would be lost. It also keeps a control
            // tapped twice in one frame down to one entry.
            tapsToRelease_.push_back(event.control);
            break;
        case Action::Stick:
            Input::SetGamepadStick(event.pad, event.side, event.value);
            break;
        case Action::Trigger:
            Input::SetGamepadTrigger(event.pad, event.side, event.value.x);
            break;
        case Action::MouseMove:
            pendingMouse_ += event.value;
            break;  // becomes this frame's below
        case Action::Pointer:
            Input::SetMousePosition(event.value);
            break;
        case Action::Touches:
            // For this action the event's pad field carries the number of fingers.
            Input::SetTouchCount(event.pad);
            break;
        case Action::TouchAxis:
            Input::SetTouchAxis(TouchLayout::kAxes[static_cast<size_t>(event.touchAxis)], event.value.x);
            break;
        case Action::Connect:
            Input::SetGamepadConnected(event.pad, true);
            break;
        case Action::Disconnect:
            Input::SetGamepadConnected(event.pad, false);
            break;
    }
}

}  // namespace engine
