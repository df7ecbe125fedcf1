#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace veyran::testing {

// A fresh runtime per test, with the log captured (and kept off the console). Frames step at a
// fixed delta equal to the fixed step, so each frame runs exactly one fixed step.
class RuntimeTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    void StepFrames(int frames = 1, float delta = kFrame) { runtime->StepFrames(frames, delta); }
    void StepSeconds(float seconds, float delta = kFrame) { runtime->StepSeconds(seconds, delta); }
    engine::World& world() { return runtime->world(); }

    engine::LogCapture log;  // declared first: outlives the runtime, so shutdown lines are caught too
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
};

}  // namespace veyran::testing
