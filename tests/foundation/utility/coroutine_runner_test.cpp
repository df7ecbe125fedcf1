/*
 * Checks that CoroutineRunner starts and stops routines without a component of the caller's, on a
 * host object it makes when first needed. The small routines below count their own steps through a
 * pointer, so each test can tell from one number how far a routine got. Stepping frames is what
 * resumes a waiting routine.
 */
#include "foundation/utility/coroutine_runner.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::CoroutineRunner;
using veyran::testing::RuntimeTest;

// Counts once before each wait and once after the last, so a full run adds frames + 1: with 3
// frames the counter ends at 4. The counter must outlive the routine, which writes through the
// pointer on each resumption.
engine::Routine CountFrames(int* counter, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++*counter;
        co_await engine::NextFrame{};
    }
    ++*counter;
}

// The co_return is what makes this a coroutine, as the body has no wait.
engine::Routine NoWait(int* counter) {
    ++*counter;
    co_return;
}

class CoroutineRunnerTest : public RuntimeTest {};

TEST_F(CoroutineRunnerTest, StopBeforeAnyRunDoesNothingAndMakesNoHost) {
    // No run has taken place, so this handle belongs to no routine; stopping it must not create
    // the host as a side effect.
    CoroutineRunner::StopCoroutine(engine::RoutineHandle{42});
    EXPECT_EQ(CoroutineRunner::host(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("CoroutineRunnerObject"), nullptr);
}

TEST_F(CoroutineRunnerTest, FirstRunMakesOnePersistentHost) {
    int counter = 0;
    CoroutineRunner::RunCoroutine(CountFrames(&counter, 1));
    CoroutineRunner::RunCoroutine(CountFrames(&counter, 1));
    auto* host = CoroutineRunner::host();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject().name(), "CoroutineRunnerObject");
    EXPECT_EQ(host->gameObject().scene(), runtime->scenes().dontDestroyOnLoadScene());
    EXPECT_EQ(world().FindObjectsOfType<Corvo::Common::Utility::CoroutineRunnerObject>().size(), 1u);
}

TEST_F(CoroutineRunnerTest, RoutineWithoutWaitEndsInsideRun) {
    int counter = 0;
    engine::RoutineHandle handle = CoroutineRunner::RunCoroutine(NoWait(&counter));
    EXPECT_EQ(counter, 1);
    EXPECT_FALSE(runtime->routines().IsRunning(handle));
}

TEST_F(CoroutineRunnerTest, FirstStretchRunsAtOnceAndTheRestOncePerFrame) {
    int counter = 0;
    CoroutineRunner::RunCoroutine(CountFrames(&counter, 3));
    EXPECT_EQ(counter, 1);
    StepFrames(1);
    EXPECT_EQ(counter, 2);
    // Two more frames would finish the routine; the extra ones show that the count stays at 4
    // after its end.
    StepFrames(5);
    EXPECT_EQ(counter, 4);
}

TEST_F(CoroutineRunnerTest, StoppedRoutineNeverResumes) {
    int counter = 0;
    engine::RoutineHandle handle = CoroutineRunner::RunCoroutine(CountFrames(&counter, 10));
    StepFrames(1);
    CoroutineRunner::StopCoroutine(handle);
    StepFrames(3);
    // One count came from the run itself and one from the single frame before the stop.
    EXPECT_EQ(counter, 2);
    CoroutineRunner::StopCoroutine(handle);  // already ended: ignored
}

class Starter : public engine::Component {};

TEST_F(CoroutineRunnerTest, RoutineOutlivesTheComponentThatStartedIt) {
    int counter = 0;
    engine::GameObject* object = engine::GameObject::Create("Starter");
    object->AddComponent<Starter>();
    CoroutineRunner::RunCoroutine(CountFrames(&counter, 4));
    StepFrames(1);
    // The count stands at 2 here. Reaching 5 afterwards shows that the routine belongs to the host
    // and not to this object.
    engine::Destroy(object);
    StepFrames(10);
    EXPECT_EQ(counter, 5);
}

TEST_F(CoroutineRunnerTest, HostSurvivesSingleSceneLoads) {
    runtime->scenes().AddToCatalog("Empty", [](engine::Scene&) {});
    int counter = 0;
    CoroutineRunner::RunCoroutine(CountFrames(&counter, 5));
    // A single-mode load replaces the ordinary scenes while the routine is still waiting, so both
    // the host and its routine have to come through.
    runtime->scenes().LoadSceneImmediate("Empty", engine::LoadSceneMode::Single);
    StepFrames(10);
    EXPECT_NE(CoroutineRunner::host(), nullptr);
    EXPECT_EQ(counter, 6);
}

TEST_F(CoroutineRunnerTest, DestroyedHostIsMadeAgainOnNextRun) {
    int counter = 0;
    // A hundred waits keep this routine unfinished when its host is destroyed.
    CoroutineRunner::RunCoroutine(CountFrames(&counter, 100));
    engine::DestroyImmediate(&CoroutineRunner::host()->gameObject());
    EXPECT_EQ(CoroutineRunner::host(), nullptr);
    CoroutineRunner::RunCoroutine(NoWait(&counter));
    EXPECT_NE(CoroutineRunner::host(), nullptr);
}

}  // namespace
