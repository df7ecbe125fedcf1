#pragma once

// Resumable routines: C++20 coroutines stepped by the engine once per frame (or per fixed step,
// or at the end of the frame, by what they wait for).
//
//   engine::Routine Blink(engine::Ref<Light> light) {
//       while (light) { light->Toggle(); co_await engine::WaitSeconds{0.5f}; }
//   }
//   component.StartRoutine(Blink(light));
//
// Starting runs the routine at once up to its first wait. A routine is a plain function or a
// member function; arguments are copied into it. Lambdas with captures must not be coroutines
// (the captures die with the lambda object).

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/object.h"

namespace engine {

class RoutineScheduler;

// Names a started routine, to stop it or wait for it. Empty when starting failed.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// What a routine waits for.
struct NextFrame {};
struct WaitFrames {
    int frames = 1;  // 0 or less: no wait
};
struct WaitSeconds {
    float seconds = 0;  // game (scaled) seconds; stops while the time scale is 0
};
struct WaitRealSeconds {
    float seconds = 0;  // unscaled seconds
};
// Conditions are tested at once, then once per frame.
//
// Trap (g++ 12): a lambda with captures written inside a co_await expression has its captures,
// and any coroutine parameter it copies, destroyed twice. Build the wait as a named local first:
//     engine::WaitUntil ready{[this] { return loaded_; }};
//     co_await std::move(ready);
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};
// The wait on a plain query, built in a function call rather than braced inside the co_await, which
// g++ 12 destroys twice: co_await engine::WaitWhileTrue(&SceneTransition::transitioning);
inline WaitWhile WaitWhileTrue(bool (*condition)()) {
    return WaitWhile{condition};
}
struct WaitFixedStep {};   // after the next fixed step
struct WaitEndOfFrame {};  // at the end of the current frame

struct RoutineWait {
    enum class Kind : uint8_t {
        None,
        Frames,
        GameTime,
        RealTime,
        Until,
        While,
        FixedStep,
        EndOfFrame,
        Routine
    };
    Kind kind = Kind::None;
    int64_t frame = 0;   // frame of the wait, or target frame for Frames
    double until = 0;    // target time for the timed kinds
    uint64_t count = 0;  // fixed-step count at the wait, or the awaited routine's id
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Ready {
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint64_t id = 0;
        ObjectHandle owner;
        RoutineWait wait;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        Ready await_transform(NextFrame);
        Ready await_transform(WaitFrames wait);
        Ready await_transform(WaitSeconds wait);
        Ready await_transform(WaitRealSeconds wait);
        Ready await_transform(WaitUntil&& wait);
        Ready await_transform(WaitWhile&& wait);
        Ready await_transform(WaitFixedStep);
        Ready await_transform(WaitEndOfFrame);
        // Until that routine has ended; one that ends by itself lets the waiter go on at once.
        Ready await_transform(RoutineHandle other);
        Ready await_transform(Routine child);  // starts it under the same owner, then waits
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

}  // namespace engine
