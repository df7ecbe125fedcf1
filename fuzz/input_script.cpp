// The runner's input script, read from a file anyone can write.
//
// Properties: any text either parses or names its first bad line, never crashes; the refusal is one
// short line of printable ASCII, whatever bytes the text holds. A parsed script
// is well formed: lines in file order, times that never go down and stay in range, every control,
// pad, axis and value inside what the player can be given. Its lines, written out again one after
// the other, parse to the same events.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/input/input_script.h"
#include "engine/input/touch_layout.h"
#include "fuzz_check.h"

namespace {

using engine::InputControl;
using engine::InputScript;
using engine::InputScriptError;
using engine::InputScriptEvent;
using Action = InputScriptEvent::Action;

bool InRange(float value, float low, float high) {
    return std::isfinite(value) && value >= low && value <= high;
}

bool IsPad(int pad) {
    return pad >= 0 && pad <= 3;
}

bool SoundControl(const InputControl& control) {
    switch (control.kind) {
        case InputControl::Kind::Key:
            return !engine::KeyCodeName(control.key).empty() && control.key != engine::KeyCode::Count;
        case InputControl::Kind::MouseButton:
            return control.index >= 0 && control.index <= 2;
        case InputControl::Kind::PadButton:
            return IsPad(control.index) && !engine::GamepadButtonName(control.padButton).empty();
        case InputControl::Kind::TouchButton:
            return control.index >= 0 &&
                   static_cast<size_t>(control.index) < engine::TouchLayout::kButtons.size();
    }
    return false;
}

bool SoundEvent(const InputScriptEvent& event) {
    switch (event.action) {
        case Action::Press:
        case Action::Release:
        case Action::Tap:
            return SoundControl(event.control);
        case Action::Stick:
            return IsPad(event.pad) && InRange(event.value.x, -1, 1) && InRange(event.value.y, -1, 1);
        case Action::Trigger:
            return IsPad(event.pad) && InRange(event.value.x, 0, 1);
        case Action::MouseMove:
        case Action::Pointer:
            return std::isfinite(event.value.x) && std::isfinite(event.value.y);
        case Action::Touches:
            return event.pad >= 0 && event.pad <= 10;
        case Action::TouchAxis:
            return event.touchAxis >= 0 &&
                   static_cast<size_t>(event.touchAxis) < engine::TouchLayout::kAxes.size() &&
                   InRange(event.value.x, -1, 1);
        case Action::Connect:
        case Action::Disconnect:
            return IsPad(event.pad);
    }
    return false;
}

bool SameEvent(const InputScriptEvent& a, const InputScriptEvent& b) {
    return a.time == b.time && a.action == b.action && a.control.kind == b.control.kind &&
           a.control.key == b.control.key && a.control.index == b.control.index &&
           a.control.padButton == b.control.padButton && a.pad == b.pad && a.side == b.side &&
           a.touchAxis == b.touchAxis && a.value.x == b.value.x && a.value.y == b.value.y && a.text == b.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = veyran::fuzz::AsText(data, size);
    InputScript script;
    InputScriptError error;
    if (!InputScript::Parse(text, "fuzz", script, error)) {
        FUZZ_CHECK(script.empty());
        FUZZ_CHECK(error.line >= 1);
        FUZZ_CHECK(!error.message.empty());
        const std::string described = error.Describe();
        FUZZ_CHECK(!described.empty());
        // The source, the line number, the message with its quoted words and the line's excerpt.
        FUZZ_CHECK(described.size() <= 400);
        for (const char c : described) FUZZ_CHECK(c >= 0x20 && c < 0x7f);
        return 0;
    }

    int lastLine = 0;
    double lastTime = 0;
    std::string rewritten;
    for (const InputScriptEvent& event : script.events()) {
        FUZZ_CHECK(event.line > lastLine);
        FUZZ_CHECK(event.time >= 0 && event.time <= 1e7);
        FUZZ_CHECK(event.time >= lastTime - 1e-9);
        FUZZ_CHECK(SoundEvent(event));
        FUZZ_CHECK(event.text.starts_with("at"));
        FUZZ_CHECK(event.text.find_first_of("#\n") == std::string::npos);
        lastLine = event.line;
        lastTime = event.time;
        rewritten += event.text;
        rewritten += '\n';
    }

    InputScript again;
    FUZZ_CHECK(InputScript::Parse(rewritten, "fuzz", again, error));
    FUZZ_CHECK(again.events().size() == script.events().size());
    for (size_t i = 0; i < again.events().size(); ++i)
        FUZZ_CHECK(SameEvent(again.events()[i], script.events()[i]));
    return 0;
}
