/*
 * Pins down when a routine handle counts as running: from StartRoutine until the coroutine
 * finishes, is stopped, or its runtime is destroyed.
 */
#include "engine/runtime/routines.h"

#include <gtest/gtest.h>

#include "engine/runtime/routine.h"
#include "engine/test_probe.h"

namespace {

using engine::RoutineHandle;
using engine::Routines;

// Suspends once for two frames, so a StepFrames(2) after the start is what lets it finish.
engine::Routine TwoFrames() {
    co_await engine::WaitFrames{2};
}

class RoutinesTest : public engine_test::ProbeTest {
protected:
    engine_test::Host* host = world().CreateGameObject("host")->AddComponent<engine_test::Host>();
};

TEST_F(RoutinesTest, IsRunningFromTheStartUntilTheRoutineEndsOrIsStopped) {
    EXPECT_FALSE(Routines::IsRunning(RoutineHandle{}));
    const RoutineHandle finishing = host->StartRoutine(TwoFrames());
    const RoutineHandle stopped = host->StartRoutine(TwoFrames());
    EXPECT_TRUE(Routines::IsRunning(finishing));
    // Stopping shows at once, before any frame is stepped, while the other routine needs both
    // frames.
    host->StopRoutine(stopped);
    EXPECT_FALSE(Routines::IsRunning(stopped));
    StepFrames(2);
    EXPECT_FALSE(Routines::IsRunning(finishing));
}

// Owners that outlive the runtime (held by a static) may still ask.
TEST_F(RoutinesTest, NothingIsRunningOnceTheRuntimeIsGone) {
    const RoutineHandle routine = host->StartRoutine(TwoFrames());
    runtime.reset();
    EXPECT_FALSE(Routines::IsRunning(routine));
}

}  // namespace
