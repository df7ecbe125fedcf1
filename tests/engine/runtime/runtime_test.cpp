/*
 * Drives a real runtime through boot, frames and teardown and checks what callbacks and the clock
 * report. Start-up hooks registered as globals write into whichever log a test has pointed them
 * at. The frame tests share a fixture that counts fixed steps through a probe's callback, and two
 * parameterized suites feed it frame lengths, time scales and step caps. Services, routines and
 * probes append to one call log, which is how the order inside a frame is compared. Only one
 * runtime may live at a time, so tests that need a fresh one reset the fixture's pointer before
 * making the next.
 */
#include "engine/runtime/runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/runtime/startup.h"
#include "engine/runtime/time.h"
#include "engine/test_probe.h"
#include "support/printers.h"

namespace {

using engine::Routine;
using engine::StartupPhase;
using engine::Time;
using engine_test::CallLog;
using engine_test::Host;
using engine_test::Probe;
using Calls = std::vector<std::string>;
using veyran::testing::PrintTo;

// ---- start-up hooks --------------------------------------------------------------------------------
// The registry is global and every boot of every test runs it, so these record only while a test
// has pointed them at its log.

CallLog* g_startupCalls = nullptr;
// Not set back to zero between tests, so a test has to compare against a value it read beforehand.
int g_staticResets = 0;

// The phase's enum value indexes kNames, so the names must stay in the enum's order. With no log
// set the hook returns before it touches the runtime. The last phase also appends the active
// scene, giving for example "AfterSceneLoad in First", which proves the scene is already active by
// then.
template <StartupPhase phase>
void RecordPhase() {
    static const char* const kNames[] = {"SubsystemRegistration", "AfterAssembliesLoaded", "BeforeSceneLoad",
                                         "AfterSceneLoad"};
    if (!g_startupCalls) return;
    std::string call = kNames[static_cast<int>(phase)];
    if (phase == StartupPhase::AfterSceneLoad) {
        engine::Scene* active = engine::Runtime::Current().scenes().activeScene();
        call += std::string(" in ") + (active ? active->name() : "(none)");
    }
    g_startupCalls->Add(call);
}

// These four are registered in a different order from the phases, so the sequence the boot test
// expects can't come from registration order.
const engine::StartupHook kRecordAfterScene(StartupPhase::AfterSceneLoad, "test.after-scene",
                                            &RecordPhase<StartupPhase::AfterSceneLoad>);
const engine::StartupHook kRecordBeforeScene(StartupPhase::BeforeSceneLoad, "test.before-scene",
                                             &RecordPhase<StartupPhase::BeforeSceneLoad>);
const engine::StartupHook kRecordRegistration(StartupPhase::SubsystemRegistration, "test.registration",
                                              &RecordPhase<StartupPhase::SubsystemRegistration>);
const engine::StartupHook kRecordAssemblies(StartupPhase::AfterAssembliesLoaded, "test.assemblies",
                                            &RecordPhase<StartupPhase::AfterAssembliesLoaded>);
const engine::StaticReset kCountResets([] { ++g_staticResets; });

class StartupTest : public engine_test::ProbeTest {
protected:
    // The hooks write through a global pointer to this fixture's log, so TearDown has to clear it
    // before the log goes away with the fixture.
    void SetUp() override { g_startupCalls = &calls; }
    void TearDown() override { g_startupCalls = nullptr; }
};

TEST_F(StartupTest, BootRunsTheFourPhasesInOrderAroundTheFirstScene) {
    runtime->scenes().AddToCatalog("First",
                                   [this](engine::Scene& scene) { calls.Add("build " + scene.name()); });
    // The scene's build callback logs too, which places the build between the BeforeSceneLoad and
    // AfterSceneLoad hooks.
    runtime->Boot("First");
    EXPECT_EQ(calls.Take(), (Calls{"SubsystemRegistration", "AfterAssembliesLoaded", "BeforeSceneLoad",
                                   "build First", "AfterSceneLoad in First"}));
}

TEST_F(StartupTest, RunStartupPhaseRunsOnlyThatPhase) {
    runtime->RunStartupPhase(StartupPhase::BeforeSceneLoad);
    EXPECT_EQ(calls.Take(), (Calls{"BeforeSceneLoad"}));
}

TEST_F(StartupTest, EveryNewRuntimeRunsTheStaticResets) {
    // The fixture's own runtime has already run the resets, so only the difference from here on
    // means anything.
    const int before = g_staticResets;
    runtime.reset();
    EXPECT_EQ(g_staticResets, before) << "ending a runtime resets nothing";
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_EQ(g_staticResets, before + 1);
}

// Uses a plain TEST because the fixture would already hold a live runtime. EXPECT_DEATH runs its
// statement in a child process, so the abort doesn't end the test program.
TEST(RuntimeDeathTest, ASecondLiveRuntimeStopsTheProgram) {
    engine::LogCapture log;
    engine::Runtime first;
    EXPECT_DEATH({ engine::Runtime second; }, "a second engine::Runtime was created while one exists");
}

// ---- the frame ---------------------------------------------------------------------------------------

class FrameTest : public engine_test::ProbeTest {
protected:
    int fixedSteps = 0;
    // The counter is a probe living in the current world. A test that replaces the runtime must
    // call this after the replacement, or nothing is counted.
    void CountFixedSteps() {
        world().CreateGameObject("counter")->AddComponent<Probe>("counter", nullptr)->onFixedUpdate =
            [this](Probe&) { ++fixedSteps; };
    }
    // Zeroes the count first, so the result covers this one frame and not the frames before it.
    int StepAndCount(float delta) {
        fixedSteps = 0;
        runtime->Step(delta);
        return fixedSteps;
    }
};

struct AccumulatorCase {
    std::string name;
    float frameDelta;
    float timeScale;
    // Its length also decides how many frames the test runs.
    std::vector<int> stepsPerFrame;
};

class FixedStepTest : public FrameTest, public ::testing::WithParamInterface<AccumulatorCase> {};

TEST_P(FixedStepTest, FixedStepsComeFromTheAccumulatedGameTime) {
    CountFixedSteps();
    Time::SetTimeScale(GetParam().timeScale);
    std::vector<int> steps;
    for (size_t i = 0; i < GetParam().stepsPerFrame.size(); ++i)
        steps.push_back(StepAndCount(GetParam().frameDelta));
    EXPECT_EQ(steps, GetParam().stepsPerFrame);
}

// With a 0.02 step, a 0.05 frame runs 2 steps and keeps 0.01; the next frame then has 0.06 and
// runs 3. At half time scale a 0.02 frame adds only 0.01, so a step comes every second frame. A
// 1.0 frame is cut to a third of a second: 16 steps use 0.32 and leave about 0.013, which lifts
// the next frame to 17.
INSTANTIATE_TEST_SUITE_P(Frames, FixedStepTest,
                         ::testing::Values(AccumulatorCase{"FrameEqualToTheStep", 0.02f, 1, {1, 1, 1, 1}},
                                           AccumulatorCase{"LongerFrames", 0.05f, 1, {2, 3, 2, 3}},
                                           AccumulatorCase{"ShorterFrames", 0.01f, 1, {0, 1, 0, 1}},
                                           AccumulatorCase{"HalfTimeScale", 0.02f, 0.5f, {0, 1, 0, 1}},
                                           AccumulatorCase{"TimeScaleZero", 0.05f, 0, {0, 0, 0, 0}},
                                           AccumulatorCase{"FrameLongerThanTheMaximum", 1.0f, 1, {16, 17}}),
                         veyran::testing::CaseName());

struct StepCapCase {
    std::string name;
    float fixedDelta;
    float timeScale;
    int cap;  // 0: the runtime's default
    float frameDelta;
    int stepsPerFrame;
    // True when the frame asks for more steps than the cap, so a warning is expected.
    bool cuts;
};

class FixedStepCapTest : public FrameTest, public ::testing::WithParamInterface<StepCapCase> {
protected:
    // The options are passed to the constructor, so the fixture's runtime is replaced. The old one
    // must be reset first because two can't be alive together, and the step counter has to be
    // added to the new world.
    void SetUp() override {
        engine::RuntimeOptions options;
        options.fixedDeltaTime = GetParam().fixedDelta;
        if (GetParam().cap > 0) options.maxFixedStepsPerFrame = GetParam().cap;
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>(options);
        CountFixedSteps();
    }
    // Sets the time scale on each call because the test body changes it to 1 between frames.
    int Frame() {
        Time::SetTimeScale(GetParam().timeScale);
        return StepAndCount(GetParam().frameDelta);
    }
    int Warnings() const { return log.Count(engine::LogLevel::Warning, "a frame may run at most"); }
};

TEST_P(FixedStepCapTest, AFrameRunsAtMostTheCapAndReportsTheCutOncePerRun) {
    // Elements of a braced list are evaluated left to right, so these are three consecutive
    // frames. Three cuts in a row must still give a single warning.
    EXPECT_EQ((std::vector<int>{Frame(), Frame(), Frame()}), std::vector<int>(3, GetParam().stepsPerFrame));
    EXPECT_EQ(Warnings(), GetParam().cuts ? 1 : 0);
    if (!GetParam().cuts) return;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "physics runs behind the clock"));

    // The cut time is dropped: half a default step leaves the accumulator short of a step.
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.02f);
    // The two half steps add up to exactly one 0.02 step. Any time carried over from the cut
    // frames would make a step run in the first of them.
    EXPECT_EQ(StepAndCount(0.01f), 0);
    EXPECT_EQ(StepAndCount(0.01f), 1);

    // A frame that fitted ends the run of cuts, so the next cut is reported again.
    Time::SetFixedDeltaTime(GetParam().fixedDelta);
    EXPECT_EQ(Frame(), GetParam().stepsPerFrame);
    EXPECT_EQ(Warnings(), 2);
}

// A 1/60 frame holds over sixteen million steps of 1e-9 and is cut to 100. A 0.02 frame at scale
// 1000 is 20 seconds of game time, or 1000 steps, cut to 5. A 0.04 frame needs exactly 2 steps,
// and reaching the cap without passing it is not a cut.
INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStepCapTest,
    ::testing::Values(StepCapCase{"TinyFixedStepAtTheDefaultCap", 1e-9f, 1, 0, 1.0f / 60, 100, true},
                      StepCapCase{"HugeTimeScale", 0.02f, 1000, 5, 0.02f, 5, true},
                      StepCapCase{"FrameThatNeedsExactlyTheCap", 0.02f, 1, 2, 0.04f, 2, false}),
    veyran::testing::CaseName());

TEST_F(FrameTest, AnEmptyFrameRunsNoFixedStepHoweverShortTheStep) {
    CountFixedSteps();
    Time::SetFixedDeltaTime(1e-9f);
    EXPECT_EQ(StepAndCount(0), 0);
    EXPECT_EQ(StepAndCount(2e-9f), 2);
}

TEST_F(FrameTest, ClockAdvancesByScaledAndRealTime) {
    Time::SetTimeScale(0.5f);
    // Each 0.05 frame adds 0.025 of game time, so three give 0.075 scaled and 0.15 real. Only
    // three whole 0.02 steps fit into 0.075, which is why fixed time stands at 0.06.
    runtime->StepFrames(3, 0.05f);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_NEAR(Time::deltaTime(), 0.025f, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.05f, 1e-6f);
    EXPECT_NEAR(Time::time(), 0.075f, 1e-5f);
    EXPECT_NEAR(Time::unscaledTime(), 0.15f, 1e-5f);
    EXPECT_NEAR(Time::fixedTime(), 0.06f, 1e-5f);

    // The frame is limited to a third of a second before the 0.5 scale is applied, giving about
    // 0.167. The unscaled delta keeps the full 2 seconds.
    runtime->Step(2.0f);
    EXPECT_NEAR(Time::deltaTime(), 0.5f / 3.0f, 1e-6f) << "a long frame counts as the maximum in game time";
    EXPECT_NEAR(Time::unscaledDeltaTime(), 2.0f, 1e-6f);
}

// During a fixed step deltaTime and time read as the fixed values, and the frame's own delta is
// back once Step returns. The flag catches the case where the callback never ran and its checks
// were skipped.
TEST_F(FrameTest, InsideAFixedStepTheClockReadsTheStep) {
    bool checked = false;
    world().CreateGameObject("o")->AddComponent<Probe>("p", nullptr)->onFixedUpdate = [&](Probe&) {
        checked = true;
        EXPECT_TRUE(Time::inFixedStep());
        EXPECT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
        EXPECT_EQ(Time::time(), Time::fixedTime());
    };
    runtime->Step(0.05f);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(Time::inFixedStep());
    EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6f);
}

// Such frames still raise the frame count; they just add no time to either clock.
TEST_F(FrameTest, NegativeOrNotANumberFramesCountAsEmpty) {
    runtime->Step(-1);
    runtime->Step(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_EQ(Time::time(), 0);
    EXPECT_EQ(Time::unscaledTime(), 0);
}

// A negative scale is clamped to 0, and NaN leaves it reading 0. A zero step length is refused
// with an error and the previous 0.02 stays. The last lines show that good values are still
// accepted afterwards: a 0.02 frame then holds two 0.01 steps.
TEST_F(FrameTest, ClockSettersRefuseBadValues) {
    Time::SetTimeScale(-2);
    EXPECT_EQ(Time::timeScale(), 0);
    Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Time::timeScale(), 0);
    Time::SetFixedDeltaTime(0);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "fixed step length must be positive"));
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.01f);
    CountFixedSteps();
    EXPECT_EQ(StepAndCount(0.02f), 2);
}

TEST_F(FrameTest, StepSecondsRunsWholeFramesUntilTheTimeHasPassed) {
    runtime->StepSeconds(0.1f, 0.02f);
    EXPECT_EQ(Time::frameCount(), 5);
    // 0.05 is two and a half frames of 0.02, so a third frame runs and the count goes from 5 to 8.
    runtime->StepSeconds(0.05f, 0.02f);
    EXPECT_EQ(Time::frameCount(), 8);
}

class RecordingService : public engine::Service {
public:
    explicit RecordingService(CallLog* calls) : calls_(calls) {}
    void OnFixedStep() override { calls_->Add("service.OnFixedStep"); }
    void OnInput() override { calls_->Add("service.OnInput"); }
    void OnEndOfFrame() override { calls_->Add("service.OnEndOfFrame"); }

private:
    // Not owned; the log has to outlive the runtime that holds this service.
    CallLog* calls_;
};

// The unnamed first parameter only selects the overload; the body awaits a fresh object of the
// same type. The log pointer is kept across the suspension, so the log must still exist when the
// routine resumes.
Routine RecordAfter(engine::NextFrame, CallLog* calls) {
    co_await engine::NextFrame{};
    calls->Add("routine.NextFrame");
}
Routine RecordAfter(engine::WaitFixedStep, CallLog* calls) {
    co_await engine::WaitFixedStep{};
    calls->Add("routine.WaitFixedStep");
}
Routine RecordAfter(engine::WaitEndOfFrame, CallLog* calls) {
    co_await engine::WaitEndOfFrame{};
    calls->Add("routine.WaitEndOfFrame");
}

TEST_F(FrameTest, FrameRunsItsPointsInTheDocumentedOrder) {
    RecordingService& recorder = runtime->AddService<RecordingService>(&calls);
    EXPECT_EQ(&runtime->Get<RecordingService>(), &recorder);
    Probe* probe = world().CreateGameObject("p")->AddComponent<Probe>("p", &calls);
    Host* host = world().CreateGameObject("host")->AddComponent<Host>();
    // The routines are started in a different order from the one they resume in, so the expected
    // list reflects the frame's points and not the start order.
    host->StartRoutine(RecordAfter(engine::WaitEndOfFrame{}, &calls));
    host->StartRoutine(RecordAfter(engine::NextFrame{}, &calls));
    host->StartRoutine(RecordAfter(engine::WaitFixedStep{}, &calls));
    runtime->scenes().AddToCatalog("Next", [](engine::Scene&) {});
    runtime->scenes().AddLoadedListener(
        [this](engine::Scene&, engine::LoadSceneMode) { calls.Add("scene loaded"); });
    runtime->scenes().LoadSceneAsync("Next");
    // Destruction is deferred: the probe still gets its Start and update calls in this frame, and
    // OnDisable and OnDestroy come after the end-of-frame service call.
    engine::Destroy(&probe->gameObject());
    // Drops the entries logged during set-up, such as the probe's Awake and OnEnable.
    calls.Take();

    runtime->Step(0.02f);
    EXPECT_EQ(calls.Take(),
              (Calls{"p.Start", "p.FixedUpdate", "service.OnFixedStep", "routine.WaitFixedStep",
                     "service.OnInput", "p.Update", "routine.NextFrame", "scene loaded", "p.LateUpdate",
                     "routine.WaitEndOfFrame", "service.OnEndOfFrame", "p.OnDisable", "p.OnDestroy"}));
}

// Reads how far the physics world has stepped when its own fixed step comes.
class PhysicsWatcher : public engine::Service {
public:
    void OnFixedStep() override {
        seen.push_back(engine::Runtime::Current().Get<engine::PhysicsWorld>().stepCount());
    }
    std::vector<uint64_t> seen;
};

// The watcher sees 1 in the first frame, not 0, so physics has already stepped when the added
// service's turn comes. A new runtime brings a new physics world whose count starts again from 0.
TEST_F(FrameTest, EngineServicesAreThereFromTheStartAndAnAddedOneStepsAfterThem) {
    engine::PhysicsWorld& physics = runtime->Get<engine::PhysicsWorld>();
    PhysicsWatcher& watcher = runtime->AddService<PhysicsWatcher>();
    runtime->StepFrames(2, 0.02f);
    EXPECT_EQ(watcher.seen, (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(&runtime->Get<engine::PhysicsWorld>(), &physics);

    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_EQ(runtime->Get<engine::PhysicsWorld>().stepCount(), 0u);
    PhysicsWatcher& again = runtime->AddService<PhysicsWatcher>();
    runtime->Step(0.02f);
    EXPECT_EQ(again.seen, (std::vector<uint64_t>{1}));
}

TEST_F(FrameTest, SeedOfTheRuntimeMakesRandomRepeatable) {
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{0.02f, 99});
    std::vector<int> first;
    // The draws go through the static Random, so the two lists match only if constructing a
    // runtime with seed 99 restarts its sequence.
    for (int i = 0; i < 10; ++i) first.push_back(engine::Random::Range(0, 1000000));
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{0.02f, 99});
    std::vector<int> second;
    for (int i = 0; i < 10; ++i) second.push_back(engine::Random::Range(0, 1000000));
    EXPECT_EQ(first, second);
}

TEST_F(FrameTest, RuntimeIsTheCurrentOneWhileItLives) {
    EXPECT_TRUE(engine::Runtime::Exists());
    EXPECT_EQ(&engine::Runtime::Current(), runtime.get());
    runtime.reset();
    EXPECT_FALSE(engine::Runtime::Exists());
}

}  // namespace
