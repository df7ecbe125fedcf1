#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/gamepad_state.h"
#include "engine/input/input_script.h"
#include "engine/input/key_code.h"
#include "engine/input/runtime_platform.h"
#include "engine/input/touch_layout.h"
#include "engine/runtime/runtime.h"

namespace engine {

// The input devices of one runtime: what is held now, and the input script being played. Made with
// the runtime and read and written through the Input facade (input.h); a fresh runtime starts with
// nothing held, every pad disconnected and no script.
//
// At the input point of each frame, before the per-frame calls, it releases last frame's taps,
// applies the script lines that have come due, makes the mouse movement gathered since the last
// frame this frame's movement, and moves the smoothed touch axes toward their raw values.
class InputService : public Service {
public:
    static constexpr int kGamepadCount = 4;
    static constexpr int kMouseButtonCount = 3;
    static constexpr int kTouchButtonCount = static_cast<int>(TouchLayout::kButtons.size());
    static constexpr int kTouchAxisCount = static_cast<int>(TouchLayout::kAxes.size());
    // Script lines are due this much before their time: frame times are sums of float deltas.
    static constexpr double kScriptTimeTolerance = 1e-4;

    InputService();
    ~InputService() override;
    InputService(const InputService&) = delete;
    InputService& operator=(const InputService&) = delete;

    // A state no runtime owns or steps: nothing held, no script. What reads see with no runtime.
    struct Detached {};
    explicit InputService(Detached);

    void OnInput() override;

private:
    friend class Input;

    void Apply(const InputScriptEvent& event);
    void SetControl(const InputControl& control, bool held);
    // A write to a control after its tap (a press, a release, its pad disconnected or replaced)
    // decides its state: the tap's release must not undo it at the next input point.
    void ForgetTap(const InputControl& control);
    void ForgetPadTaps(int pad);

    std::array<bool, kKeyCodeCount> keys_{};
    std::array<bool, kMouseButtonCount> mouseButtons_{};
    Vector2 mouseDelta_{0, 0};     // this frame's movement, in the caller's mouse units
    Vector2 pendingMouse_{0, 0};   // gathered for the next frame
    Vector2 mousePosition_{0, 0};  // screen pixels from the bottom left
    int touchCount_ = 0;
    std::array<GamepadState, kGamepadCount> pads_{};
    std::array<GamepadRumble, kGamepadCount> rumble_{};
    std::array<bool, kTouchButtonCount> touchButtons_{};
    std::array<float, kTouchAxisCount> touchAxesRaw_{};
    std::array<float, kTouchAxisCount> touchAxesSmoothed_{};
    float touchAxisSpeed_ = 3;  // units per real second the smoothed touch axes move; 0 or less: none
    RuntimePlatform platform_ = RuntimePlatform::LinuxDesktop;

    InputScript script_;
    size_t nextScriptEvent_ = 0;
    std::vector<InputControl> tapsToRelease_;  // pressed by taps this frame, released at the next
    std::vector<InputControl> tapsReleasing_;  // the input point's own copy, so its releases forget nothing
    std::vector<std::string> reportedAxisNames_;  // unknown names already logged once
};

}  // namespace engine
