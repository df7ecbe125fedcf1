#include "engine/input/detail/input_service.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

InputService::InputService() {
    tapsToRelease_.reserve(16);
}

InputService::InputService(Detached) {}

InputService::~InputService() = default;

void InputService::OnInput() {
    for (const InputControl& control : tapsToRelease_) SetControl(control, false);
    tapsToRelease_.clear();

    const double now = Runtime::Current().time().unscaledTime;
    const auto& events = script_.events();
    while (nextScriptEvent_ < events.size() && events[nextScriptEvent_].time <= now + kScriptTimeTolerance) {
        const InputScriptEvent& event = events[nextScriptEvent_++];
        Log::Message("Input script " + script_.source() + ":" + std::to_string(event.line) + ": " +
                     event.text);
        Apply(event);
    }

    mouseDelta_ = pendingMouse_;
    pendingMouse_ = {0, 0};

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
