#pragma once

#include <cstdint>

#include "engine/core/timer.h"

namespace engine {

// The frame clock. Game time advances by the scaled delta; real time by the unscaled one.
struct TimeState {
    float deltaTime = 0;           // scaled seconds of this frame (the fixed delta inside a fixed step)
    float unscaledDeltaTime = 0;   // real seconds of this frame
    double time = 0;               // game seconds since start
    double unscaledTime = 0;       // real seconds since start
    double fixedTime = 0;          // game seconds of the last fixed step
    float timeScale = 1;           // 0 stops game time and fixed steps
    float fixedDeltaTime = 0.02f;  // seconds per fixed step
    float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame counts as this long in game time
    int64_t frameCount = 0;                // frames started since boot
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

// Read and write the current runtime's clock.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative scales are taken as 0
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);  // must be positive
    static int64_t frameCount();
    static bool inFixedStep();
    static const TimeState& state();
};

}  // namespace engine
