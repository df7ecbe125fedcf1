/*
 * Runs coroutines on the engine's scheduler and checks in which frame and in what order they
 * start, resume, wait for each other and end. A component's StartRoutine or the scheduler's Start
 * runs a routine up to its first wait and returns a handle; StepFrames then moves the frames on.
 * The routines report through pointers to call lists, counters and frame numbers that belong to
 * the test. Later tests stop, destroy and start routines from inside hooks, wait conditions and
 * destructors, while the scheduler is still at work on others.
 */
#include "engine/runtime/routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/runtime/routine_scheduler.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/test_probe.h"
#include "support/printers.h"

namespace {

using engine::Ref;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time;
using engine_test::CallLog;
using engine_test::Host;
using engine_test::Probe;
using Calls = std::vector<std::string>;
using veyran::testing::PrintTo;

// Runs its function when the routine's frame is destroyed, however the routine ends.
struct OnExit {
    std::function<void()> action;
    ~OnExit() {
        // Calling an empty std::function throws, and an exception leaving a destructor would end
        // the program, so an empty action is skipped.
        if (action) action();
    }
};

class RoutineTest : public engine_test::ProbeTest {
protected:
    Host* MakeHost(const char* name = "host") { return world().CreateGameObject(name)->AddComponent<Host>(); }
    engine::RoutineScheduler& routines() { return runtime->routines(); }
    bool Running(const RoutineHandle& handle) { return routines().IsRunning(handle); }
};

// Records one entry before the first wait and one after each frame: "r" with 2 frames gives "r 0",
// "r 1" and "r 2". The label is taken by value because a coroutine keeps such parameters in its
// frame; a reference to the caller's temporary would dangle after the first wait.
Routine Steps(CallLog* calls, std::string label, int frames) {
    calls->Add(label + " 0");
    for (int i = 1; i <= frames; ++i) {
        co_await engine::NextFrame{};
        calls->Add(label + " " + std::to_string(i));
    }
}

Routine NoWait(int* runs) {
    ++*runs;
    // This statement is what makes the function a coroutine, although it never waits.
    co_return;
}

TEST_F(RoutineTest, FirstStretchRunsInsideStartTheRestOncePerFrame) {
    Probe* probe = world().CreateGameObject("o")->AddComponent<Probe>("p", &calls);
    probe->onStart = [this](Probe& self) {
        self.StartRoutine(Steps(&calls, "r", 2));
        calls.Add("after start call");
    };
    // Drops whatever was recorded while the probe was added, so that the list below holds only the
    // calls of frame 1.
    calls.Take();
    StepFrames(1);
    Calls frame = calls.Take();
    // An ASSERT, because the iterators to begin() + 3 below are valid only with three entries or
    // more.
    ASSERT_GE(frame.size(), 3u);
    EXPECT_EQ((Calls(frame.begin(), frame.begin() + 3)), (Calls{"p.Start", "r 0", "after start call"}));
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "r 1"), 0)
        << "started during this frame, resumes next frame";
    // Frames 2 and 3 bring the two remaining steps. Frame 4 must add nothing, since the routine
    // has ended by then.
    StepFrames(3);
    EXPECT_EQ(calls.Count("r 1"), 1);
    EXPECT_EQ(calls.Count("r 2"), 1);
}

TEST_F(RoutineTest, RoutineWithoutAWaitEndsInsideStart) {
    int runs = 0;
    RoutineHandle handle = MakeHost()->StartRoutine(NoWait(&runs));
    EXPECT_EQ(runs, 1);
    // A handle is true once a start has succeeded, even if the routine is already over. Whether it
    // still goes on is a separate question for the scheduler.
    EXPECT_TRUE(handle);
    EXPECT_FALSE(Running(handle));
    EXPECT_EQ(routines().runningCount(), 0u);
}

// ---- waits ---------------------------------------------------------------------------------------------

template <class Wait>
Routine WaitThenRecordFrame(Wait wait, int64_t* resumedAt) {
    // The target is written only after the wait, so the -1 that the tests put there means "still
    // waiting" and cannot be confused with frame 0.
    co_await std::move(wait);
    *resumedAt = Time::frameCount();
}

struct WaitCase {
    std::string name;
    // The case holds a function and not a finished routine because GoogleTest builds the
    // parameters before a fixture, and so a runtime, exists.
    std::function<Routine(int64_t*)> make;
    int64_t resumeFrame;  // frame (0.02 s each) in which the routine goes on; 0 = inside the start
};

template <class Wait>
std::function<Routine(int64_t*)> Waiting(Wait wait) {
    // The lambda keeps its own copy of the wait and passes on another, so each call begins with an
    // unused one.
    return [wait](int64_t* at) { return WaitThenRecordFrame(wait, at); };
}

class WaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, ResumesInTheExpectedFrame) {
    int64_t resumedAt = -1;
    RoutineHandle handle = MakeHost()->StartRoutine(GetParam().make(&resumedAt));
    // For an expected frame of 0 the loop does not run at all, so the number must have been
    // written inside the start. A routine that resumes too early ends the loop with a smaller
    // number, and one that is late leaves -1.
    for (int64_t frame = 1; frame <= GetParam().resumeFrame && resumedAt < 0; ++frame) StepFrames(1);
    EXPECT_EQ(resumedAt, GetParam().resumeFrame);
    EXPECT_FALSE(Running(handle));
}

// The routines start in frame 0, before the first step, so 1 s / 0.02 s gives frame 50 and 0.1 s /
// 0.02 s gives frame 5. A condition is also tested inside the start: one that already allows going
// on gives 0, while frameCount() < 2 first fails in frame 2.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTest,
    ::testing::Values(
        WaitCase{"NextFrame", Waiting(engine::NextFrame{}), 1},
        WaitCase{"ThreeFrames", Waiting(engine::WaitFrames{3}), 3},
        WaitCase{"ZeroFramesIsNoWait", Waiting(engine::WaitFrames{0}), 0},
        WaitCase{"OneSecondIsFiftyFrames", Waiting(engine::WaitSeconds{1}), 50},
        WaitCase{"TenthOfASecond", Waiting(engine::WaitSeconds{0.1f}), 5},
        WaitCase{"ZeroSecondsStillWaitsAFrame", Waiting(engine::WaitSeconds{0}), 1},
        WaitCase{"RealSeconds", Waiting(engine::WaitRealSeconds{0.1f}), 5},
        WaitCase{"UntilAlreadyTrue", Waiting(engine::WaitUntil{[] { return true; }}), 0},
        WaitCase{"UntilLater", Waiting(engine::WaitUntil{[] { return Time::frameCount() >= 4; }}), 4},
        WaitCase{"WhileAlreadyFalse", Waiting(engine::WaitWhile{[] { return false; }}), 0},
        WaitCase{"WhileLater", Waiting(engine::WaitWhile{[] { return Time::frameCount() < 2; }}), 2},
        WaitCase{"FixedStep", Waiting(engine::WaitFixedStep{}), 1},
        WaitCase{"EndOfFrame", Waiting(engine::WaitEndOfFrame{}), 1}),
    veyran::testing::CaseName());

// Where in frame 1 a routine sets its wait: the first two come before that frame's routine point,
// the last is inside it.
enum class SetIn { Update, FixedStep, RoutinePoint };

void PrintTo(SetIn where, std::ostream* os) {
    switch (where) {
        case SetIn::Update:
            *os << "set in Update";
            return;
        case SetIn::FixedStep:
            *os << "set after a fixed step";
            return;
        case SetIn::RoutinePoint:
            *os << "set at the routine point";
            return;
    }
}

// Holds plain frame numbers; the test subtracts set from the other two to get the offsets. A -1
// means the routine never came that far.
struct FrameOffsets {
    int64_t set = -1, first = -1, second = -1;
};

// Waits `wait` twice in a row from the place `where` puts it in the frame.
template <class Wait>
Routine WaitTwiceFrom(SetIn where, Wait wait, FrameOffsets* at) {
    // A routine started before frame 1 uses one of these waits to reach its place inside that
    // frame. For SetIn::Update neither applies, because the probe starts the routine from its own
    // Update.
    if (where == SetIn::FixedStep) co_await engine::WaitFixedStep{};
    if (where == SetIn::RoutinePoint) co_await engine::NextFrame{};
    at->set = Time::frameCount();
    // Copied before the first wait is moved from, so that the second one starts with the same,
    // unused value.
    Wait again = wait;
    co_await std::move(wait);
    at->first = Time::frameCount();
    co_await std::move(again);
    at->second = Time::frameCount();
}

struct RepeatCase {
    std::string name;
    std::function<Routine(SetIn, FrameOffsets*)> make;
    int64_t first, second;  // frames after the one the first wait was set in
};

template <class Wait>
RepeatCase Repeat(std::string name, Wait wait, int64_t first, int64_t second) {
    return {std::move(name), [wait](SetIn where, FrameOffsets* at) { return WaitTwiceFrom(where, wait, at); },
            first, second};
}

class RepeatedWaitTest : public RoutineTest,
                         public ::testing::WithParamInterface<std::tuple<SetIn, RepeatCase>> {};

TEST_P(RepeatedWaitTest, ResumesTheSameFramesLaterWhereverTheWaitWasSet) {
    const auto& [where, c] = GetParam();
    FrameOffsets at;
    if (where == SetIn::Update) {
        Probe* probe = world().CreateGameObject("o")->AddComponent<Probe>("p", nullptr);
        probe->onUpdate = [&, make = c.make](Probe& self) {
            // The hook runs in each frame, so without this test a new routine would start each
            // time and overwrite the numbers.
            if (Time::frameCount() == 1) self.StartRoutine(make(where, &at));
        };
    } else {
        MakeHost()->StartRoutine(c.make(where, &at));
    }
    StepFrames(8);
    ASSERT_EQ(at.set, 1);
    EXPECT_EQ(at.first - at.set, c.first);
    EXPECT_EQ(at.second - at.set, c.second);
}

// Builds names such as "InUpdate_NextFrame". GoogleTest accepts only letters, digits and
// underscores here and wants each name once per suite, so the printed phrases with spaces would
// not do.
std::string RepeatName(const ::testing::TestParamInfo<std::tuple<SetIn, RepeatCase>>& info) {
    const char* where = "";
    switch (std::get<0>(info.param)) {
        case SetIn::Update:
            where = "InUpdate";
            break;
        case SetIn::FixedStep:
            where = "AfterFixedStep";
            break;
        case SetIn::RoutinePoint:
            where = "AtRoutinePoint";
            break;
    }
    return std::string(where) + "_" + std::get<1>(info.param).name;
}

// Zero frames is no wait at all; zero seconds, game or real, still waits for the next frame.
INSTANTIATE_TEST_SUITE_P(
    Waits, RepeatedWaitTest,
    ::testing::Combine(::testing::Values(SetIn::Update, SetIn::FixedStep, SetIn::RoutinePoint),
                       ::testing::Values(Repeat("NextFrame", engine::NextFrame{}, 1, 2),
                                         Repeat("OneFrame", engine::WaitFrames{1}, 1, 2),
                                         Repeat("ZeroFrames", engine::WaitFrames{0}, 0, 0),
                                         Repeat("ZeroSeconds", engine::WaitSeconds{0}, 1, 2),
                                         Repeat("ZeroRealSeconds", engine::WaitRealSeconds{0}, 1, 2),
                                         Repeat("OneFramesSeconds", engine::WaitSeconds{0.02f}, 1, 2),
                                         Repeat("OneFramesRealSeconds", engine::WaitRealSeconds{0.02f}, 1, 2),
                                         Repeat("FrameAndAHalf", engine::WaitSeconds{0.03f}, 2, 4),
                                         Repeat("FixedStep", engine::WaitFixedStep{}, 1, 2),
                                         Repeat("EndOfFrame", engine::WaitEndOfFrame{}, 0, 1))),
    RepeatName);

TEST_F(RoutineTest, GameSecondsStopWhileTheTimeScaleIsZeroRealSecondsDoNot) {
    int64_t gameAt = -1, realAt = -1;
    Host* host = MakeHost();
    host->StartRoutine(WaitThenRecordFrame(engine::WaitSeconds{0.1f}, &gameAt));
    host->StartRoutine(WaitThenRecordFrame(engine::WaitRealSeconds{0.1f}, &realAt));
    // Both waits are already set when game time stops. Real time goes on and ends its wait in
    // frame 5, while the game wait gains nothing for 20 frames and then needs its full five: 20 +
    // 5 = 25.
    Time::SetTimeScale(0);
    StepFrames(20);
    EXPECT_EQ(gameAt, -1);
    EXPECT_EQ(realAt, 5);
    Time::SetTimeScale(1);
    StepFrames(5);
    EXPECT_EQ(gameAt, 25);
}

TEST_F(RoutineTest, FixedStepWaitNeedsAFixedStep) {
    int64_t at = -1;
    MakeHost()->StartRoutine(WaitThenRecordFrame(engine::WaitFixedStep{}, &at));
    StepFrames(1, 0.01f);  // half a step: no fixed step this frame
    EXPECT_EQ(at, -1);
    // The half step from frame 1 is kept while frames 2 to 6 add no game time. Frame 7 brings the
    // second 0.01 s, which completes one step of 0.02 s and lets the routine go on.
    Time::SetTimeScale(0);
    StepFrames(5, 0.01f);
    EXPECT_EQ(at, -1);
    Time::SetTimeScale(1);
    StepFrames(1, 0.01f);
    EXPECT_EQ(at, 7);
}

Routine EndOfFrameAfterUpdate(CallLog* calls) {
    co_await engine::NextFrame{};
    calls->Add("routine resumes");
    co_await engine::WaitEndOfFrame{};
    calls->Add("end of that frame");
}

// Fixes the order inside a frame: fixed step, Update, routines, LateUpdate, end of frame. A wait
// for the end of the frame that is set at the routine point is therefore met in the same frame.
TEST_F(RoutineTest, EndOfFrameWaitResumesAfterTheLateCallsOfTheSameFrame) {
    Probe* probe = world().CreateGameObject("o")->AddComponent<Probe>("p", &calls);
    probe->StartRoutine(EndOfFrameAfterUpdate(&calls));
    calls.Take();
    StepFrames(1);
    EXPECT_EQ(calls.Take(), (Calls{"p.Start", "p.FixedUpdate", "p.Update", "routine resumes", "p.LateUpdate",
                                   "end of that frame"}));
}

// ---- routines waiting for routines --------------------------------------------------------------------

Routine WaitForHandle(CallLog* calls, RoutineHandle other) {
    // Waiting on a handle does not tie the two routines together: the other one was started on its
    // own and goes on if this waiter is stopped.
    co_await other;
    calls->Add("waiter " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineGoesOnOnceThatOneHasEnded) {
    Host* host = MakeHost();
    RoutineHandle worker = host->StartRoutine(Steps(&calls, "worker", 2));
    host->StartRoutine(WaitForHandle(&calls, worker));
    // The waiter wakes in frame 2, right after the worker's last step and not a frame later. Frame
    // 3 passes with nothing to do, which is why the next waiter reports 3.
    StepFrames(3);
    EXPECT_EQ(calls.Take(), (Calls{"worker 0", "worker 1", "worker 2", "waiter 2"}));

    host->StartRoutine(WaitForHandle(&calls, worker));
    EXPECT_EQ(calls.Take(), (Calls{"waiter 3"})) << "an ended routine is not waited for";
}

TEST_F(RoutineTest, AWaiterStoppedWhileWaitingLeavesTheNextWaiterWakingInTheSameFrame) {
    Host* host = MakeHost();
    RoutineHandle first = host->StartRoutine(Steps(&calls, "first", 3));
    // Starts a waiter and stops it at once, while "first" is still running, so nobody is left to
    // wake when "first" ends in frame 3. The other waiter must not be disturbed and still goes on
    // in frame 1.
    host->StopRoutine(host->StartRoutine(WaitForHandle(&calls, first)));
    RoutineHandle second = host->StartRoutine(Steps(&calls, "second", 1));
    host->StartRoutine(WaitForHandle(&calls, second));
    StepFrames(4);
    EXPECT_EQ(calls.Take(),
              (Calls{"first 0", "second 0", "first 1", "second 1", "waiter 1", "first 2", "first 3"}));
}

Routine Child(CallLog* calls) {
    calls->Add("child first stretch");
    co_await engine::WaitFrames{2};
    calls->Add("child done");
}

Routine Parent(CallLog* calls) {
    calls->Add("parent before");
    // Here a Routine is awaited and not a handle, so the child has not run yet: the await itself
    // runs it up to its first wait. The parent resumes in the frame in which the child ends.
    co_await Child(calls);
    calls->Add("parent after " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, AwaitingAChildRoutineRunsItAtOnceAndGoesOnWhenItEnds) {
    MakeHost()->StartRoutine(Parent(&calls));
    EXPECT_EQ(calls.Take(), (Calls{"parent before", "child first stretch"}));
    StepFrames(2);
    EXPECT_EQ(calls.Take(), (Calls{"child done", "parent after 2"}));
}

TEST_F(RoutineTest, AChildRoutineEndsWithTheParentsOwner) {
    Host* host = MakeHost();
    RoutineHandle parent = host->StartRoutine(Parent(&calls));
    // Parent and child count as two running routines, though only the parent was started by the
    // host and only its handle is known. Both must go with the owner.
    EXPECT_EQ(routines().runningCount(), 2u);
    engine::DestroyImmediate(&host->gameObject());
    EXPECT_FALSE(Running(parent));
    EXPECT_EQ(routines().runningCount(), 0u);
    // Goes past the child's two-frame wait, so a child left behind would have reported by now.
    StepFrames(3);
    EXPECT_EQ(calls.Count("child done"), 0);
}

// ---- stopping -------------------------------------------------------------------------------------------

TEST_F(RoutineTest, StopFromOutsideEndsTheRoutineAndIgnoresEndedOnes) {
    Host* host = MakeHost();
    RoutineHandle stopped = host->StartRoutine(Steps(&calls, "stopped", 5));
    RoutineHandle other = host->StartRoutine(Steps(&calls, "other", 5));
    StepFrames(1);
    host->StopRoutine(stopped);
    EXPECT_FALSE(Running(stopped));
    // Stopping an ended routine, an empty handle or a number that belongs to no routine here has
    // no effect and logs no error. The other routine has to keep its pace: one frame before and
    // two after give "other 3".
    host->StopRoutine(stopped);
    host->StopRoutine(RoutineHandle{});
    host->StopRoutine(RoutineHandle{987654});
    StepFrames(2);
    EXPECT_EQ(calls.Count("stopped 2"), 0);
    EXPECT_EQ(calls.Count("other 3"), 1);
    EXPECT_TRUE(Running(other));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

Routine StopsItself(Host* host, RoutineHandle* self, CallLog* calls) {
    co_await engine::NextFrame{};
    calls->Add("stopping");
    // The coroutine is running at this point, and the language allows destroying only a suspended
    // one. So the function continues to the next co_await and is never resumed from there.
    host->StopRoutine(*self);
    co_await engine::NextFrame{};
    calls->Add("ran after stopping itself");
}

TEST_F(RoutineTest, RoutineCanStopItselfFromInside) {
    Host* host = MakeHost();
    RoutineHandle self;
    // The routine gets the address of the handle because the value exists only when StartRoutine
    // returns. Its first wait makes sure that it reads the handle after this assignment.
    self = host->StartRoutine(StopsItself(host, &self, &calls));
    StepFrames(3);
    EXPECT_EQ(calls.Count("stopping"), 1);
    EXPECT_EQ(calls.Count("ran after stopping itself"), 0);
    EXPECT_FALSE(Running(self));
}

TEST_F(RoutineTest, StopAllRoutinesEndsOnlyThatComponentsRoutines) {
    Host* first = MakeHost("first");
    Host* second = MakeHost("second");
    RoutineHandle a = first->StartRoutine(Steps(&calls, "a", 5));
    RoutineHandle b = first->StartRoutine(Steps(&calls, "b", 5));
    RoutineHandle c = second->StartRoutine(Steps(&calls, "c", 5));
    first->StopAllRoutines();
    EXPECT_FALSE(Running(a));
    EXPECT_FALSE(Running(b));
    EXPECT_TRUE(Running(c));
}

// ---- owners ---------------------------------------------------------------------------------------------

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAtOnce) {
    Host* host = MakeHost();
    RoutineHandle owned = host->StartRoutine(Steps(&calls, "owned", 5));
    engine::GameObject* plainOwner = world().CreateGameObject("plain owner");
    RoutineHandle ownedByObject = routines().Start(Steps(&calls, "object", 5), plainOwner->handle());
    // Started without an owner, so neither of the destructions below ends it. The two routines
    // above belong to a component and to a game object.
    RoutineHandle free = routines().Start(Steps(&calls, "free", 5));

    engine::DestroyImmediate(host);
    engine::DestroyImmediate(plainOwner);
    EXPECT_FALSE(Running(owned));
    EXPECT_FALSE(Running(ownedByObject));
    EXPECT_TRUE(Running(free));
    StepFrames(2);
    EXPECT_EQ(calls.Count("owned 1"), 0);
    EXPECT_EQ(calls.Count("object 1"), 0);
    EXPECT_EQ(calls.Count("free 2"), 1);
}

TEST_F(RoutineTest, DeactivatingAParentEndsItsChildrensRoutinesAndReactivationDoesNotRestartThem) {
    engine::GameObject* parent = world().CreateGameObject("parent");
    Host* host = MakeHost("child");
    host->transform().SetParent(&parent->transform());
    RoutineHandle handle = host->StartRoutine(Steps(&calls, "r", 10));
    StepFrames(1);
    // Only the parent is switched off, yet the child's routine ends, because the child becomes
    // inactive with it. The final list stops at "r 1", so switching the parent on again brings
    // nothing back.
    parent->SetActive(false);
    EXPECT_FALSE(Running(handle));
    parent->SetActive(true);
    StepFrames(3);
    EXPECT_EQ(calls.Take(), (Calls{"r 0", "r 1"}));
}

TEST_F(RoutineTest, DisablingAComponentLeavesItsRoutinesRunning) {
    Host* host = MakeHost();
    RoutineHandle handle = host->StartRoutine(Steps(&calls, "r", 3));
    // Unlike deactivating the object, disabling the component neither ends its routines nor holds
    // them up.
    host->SetEnabled(false);
    StepFrames(1);
    EXPECT_TRUE(Running(handle));
    EXPECT_EQ(calls.Count("r 1"), 1);
}

TEST_F(RoutineTest, StartingOnAnInactiveOrDestroyedComponentLogsAndGivesAnEmptyHandle) {
    Host* inactive = MakeHost("Sleeper");
    inactive->gameObject().SetActive(false);
    // NoWait raises this count as soon as it is entered, so a final 0 proves that a refused
    // routine does not even run its first stretch.
    int runs = 0;
    EXPECT_FALSE(inactive->StartRoutine(NoWait(&runs)));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "Routine couldn't be started because the object \"Sleeper\" is inactive or destroyed."));

    Host* destroyed = MakeHost("Ghost");
    engine::DestroyImmediate(destroyed);
    EXPECT_FALSE(destroyed->StartRoutine(NoWait(&runs)));  // its memory lasts to the frame's end
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the object \"Ghost\" is inactive or destroyed"));
    EXPECT_EQ(runs, 0);
}

TEST_F(RoutineTest, RoutineStartedByADestructionHookDoesNotOutliveTheComponent) {
    Probe* probe = world().CreateGameObject("o")->AddComponent<Probe>("p", &calls);
    RoutineHandle late;
    // The start succeeds in the middle of the destruction, so the owner's routines have to be
    // ended after its hooks have run. If they were ended only before, this one would go on without
    // an owner.
    probe->onDestroy = [&](Probe& self) { late = self.StartRoutine(Steps(&calls, "late", 5)); };
    engine::DestroyImmediate(&probe->gameObject());
    EXPECT_TRUE(late) << "the object does not count as destroyed while its hooks run";
    EXPECT_FALSE(Running(late));
}

Routine Throws() {
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithAnError) {
    RoutineHandle handle = MakeHost()->StartRoutine(Throws());
    // The exception is thrown in frame 1 and must be turned into a log entry instead of leaving
    // StepFrames. The second frame then runs with the routine already ended.
    StepFrames(2);
    EXPECT_FALSE(Running(handle));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "A routine stopped on an exception: boom"));
}

// ---- passes ---------------------------------------------------------------------------------------------

Routine SecondCheckPasses(int* checks, int64_t* resumedAt) {
    // False at the first test and true at the second, so the counter shows how often the scheduler
    // has asked.
    co_await engine::WaitUntil{[checks] { return ++*checks > 1; }};
    *resumedAt = Time::frameCount();
}

Routine StartsAnotherAfterAFrame(Host* host, int* checks, int64_t* resumedAt) {
    co_await engine::NextFrame{};
    host->StartRoutine(SecondCheckPasses(checks, resumedAt));
}

TEST_F(RoutineTest, RoutineStartedDuringAPassIsNotResumedInThatPass) {
    Host* host = MakeHost();
    int checks = 0;
    int64_t resumedAt = -1;
    host->StartRoutine(StartsAnotherAfterAFrame(host, &checks, &resumedAt));
    // The outer routine resumes in frame 1 and starts the inner one, which tests its condition
    // once on the spot. If the same pass went on to the newcomer, the count would be 2 and it
    // would resume a frame too early.
    StepFrames(1);
    EXPECT_EQ(checks, 1) << "checked once when it started";
    EXPECT_EQ(resumedAt, -1);
    StepFrames(1);
    EXPECT_EQ(resumedAt, 2);
}

Routine EndOfFrameTwice(CallLog* calls) {
    co_await engine::WaitEndOfFrame{};
    calls->Add("end " + std::to_string(Time::frameCount()));
    co_await engine::WaitEndOfFrame{};
    calls->Add("end " + std::to_string(Time::frameCount()));
}

// The second wait is set while the scheduler is handling the end of frame 1. If that pass took it
// up again, both entries would read "end 1".
TEST_F(RoutineTest, EndOfFrameWaitFromTheEndOfFrameWaitsForTheNextFrame) {
    MakeHost()->StartRoutine(EndOfFrameTwice(&calls));
    StepFrames(2);
    EXPECT_EQ(calls.Take(), (Calls{"end 1", "end 2"}));
}

// ---- routines that change the scheduler while it walks -------------------------------------------------

Routine WaitForFlag(const bool* flag, CallLog* calls, std::string label) {
    // The lambda holds only the pointer, so the flag itself must outlive the routine.
    co_await engine::WaitUntil{[flag] { return *flag; }};
    calls->Add(label);
}

TEST_F(RoutineTest, WaitConditionMayStartManyRoutines) {
    Host* host = MakeHost();
    bool go = false;
    int spawned = 0;
    int64_t resumedAt = -1;
    int checks = 0;
    host->StartRoutine(WaitThenRecordFrame(engine::WaitUntil{[&] {
                                               if (++checks == 1) return false;  // the test at the start
                                               // This loop runs while the scheduler is testing a
                                               // condition. Adding 3000 routines makes a container
                                               // such as a vector move its elements, so a reference
                                               // kept across the call would dangle. The new
                                               // routines find the flag false and stay waiting
                                               // until the next frame.
                                               for (; spawned < 3000; ++spawned)
                                                   host->StartRoutine(WaitForFlag(&go, &calls, "spawned"));
                                               return true;
                                           }},
                                           &resumedAt));
    StepFrames(1);
    EXPECT_EQ(resumedAt, 1);
    go = true;
    StepFrames(1);
    EXPECT_EQ(calls.Count("spawned"), 3000);
}

Routine StartsManyThenGoesOn(Host* host, const bool* go, CallLog* calls) {
    co_await engine::NextFrame{};
    // Here the scheduler is inside the resumption of this very routine, not inside a condition.
    // After the 3000 starts it must still find the right routine to store the next wait for, or
    // "spawner done" would not follow.
    for (int i = 0; i < 3000; ++i) host->StartRoutine(WaitForFlag(go, calls, "spawned"));
    calls->Add("spawner goes on");
    co_await engine::NextFrame{};
    calls->Add("spawner done");
}

TEST_F(RoutineTest, ResumedRoutineMayStartManyRoutines) {
    Host* host = MakeHost();
    bool go = false;
    RoutineHandle spawner = host->StartRoutine(StartsManyThenGoesOn(host, &go, &calls));
    StepFrames(1);
    EXPECT_EQ(calls.Count("spawner goes on"), 1);
    go = true;
    StepFrames(1);
    EXPECT_EQ(calls.Count("spawner done"), 1);
    EXPECT_EQ(calls.Count("spawned"), 3000);
    EXPECT_FALSE(Running(spawner));
}

TEST_F(RoutineTest, WaitConditionMayStopItsOwnRoutine) {
    Host* host = MakeHost();
    bool stopNow = false;
    int64_t resumedAt = -1;
    RoutineHandle self;
    // The handle is captured by reference because the first test of the condition happens inside
    // StartRoutine, before the assignment. With stopNow still false, that test does not use the
    // empty handle.
    self = host->StartRoutine(WaitThenRecordFrame(engine::WaitUntil{[&, host] {
                                                      if (stopNow) host->StopRoutine(self);
                                                      // Reading the captures after the stop requires that
                                                      // the routine's frame, which holds this lambda,
                                                      // lives until the condition has returned. The result
                                                      // is false, as resumedAt is still -1.
                                                      return stopNow && resumedAt > 0;  // reads its captures
                                                  }},
                                                  &resumedAt));
    StepFrames(1);
    EXPECT_TRUE(Running(self));
    stopNow = true;
    StepFrames(1);  // the condition, held by the routine's frame, stops that routine while running
    EXPECT_FALSE(Running(self));
    StepFrames(1);
    EXPECT_EQ(resumedAt, -1);
}

Routine DestroysAnother(Ref<Host> victim, CallLog* calls) {
    co_await engine::NextFrame{};
    engine::DestroyImmediate(&victim->gameObject());
    calls->Add("destroyer");
}

TEST_F(RoutineTest, RoutineMayDestroyTheOwnerOfAnotherOrItsOwn) {
    Host* killer = MakeHost("killer");
    Host* victim = MakeHost("victim");
    // Started before the victim's routine, this one also resumes first in frame 1, so the victim's
    // routine is ended before its turn and "victim 1" never appears.
    killer->StartRoutine(DestroysAnother(victim, &calls));
    RoutineHandle victims = victim->StartRoutine(Steps(&calls, "victim", 5));
    Host* suicidal = MakeHost("suicidal");
    // This routine destroys its own owner while it is running. It still gets to its last line,
    // which is why "destroyer" is counted twice.
    RoutineHandle own = suicidal->StartRoutine(DestroysAnother(suicidal, &calls));
    StepFrames(2);
    EXPECT_EQ(calls.Count("destroyer"), 2);
    EXPECT_EQ(calls.Count("victim 1"), 0);
    EXPECT_FALSE(Running(victims));
    EXPECT_FALSE(Running(own));
}

Routine StartsARoutineWhenItEnds(Host* other, CallLog* calls, std::string label) {
    // The lambda copies the pointers and the label. It runs when this local is destroyed, which
    // also happens when the routine is ended from outside while it waits.
    OnExit exit{[=] { other->StartRoutine(Steps(calls, label + " successor", 1)); }};
    // No test here steps that many frames, so these routines end only by being stopped.
    co_await engine::WaitFrames{100};
}

TEST_F(RoutineTest, RoutinesEndingTogetherAllEndWhenOneStartsAnotherAsItEnds) {
    Host* doomed = MakeHost("doomed");
    Host* survivor = MakeHost("survivor");
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < 4; ++i)
        handles.push_back(
            doomed->StartRoutine(StartsARoutineWhenItEnds(survivor, &calls, std::to_string(i))));
    // Ends four routines in one go, and each starts a successor on the other host as its frame is
    // destroyed. The scheduler's routines therefore change while it is still ending the rest, and
    // none of the four may be missed.
    engine::DestroyImmediate(doomed);
    for (const RoutineHandle& handle : handles) EXPECT_FALSE(Running(handle));
    EXPECT_EQ(calls.Count("0 successor 0"), 1);
    EXPECT_EQ(calls.Count("3 successor 0"), 1);

    for (int i = 0; i < 4; ++i) survivor->StartRoutine(StartsARoutineWhenItEnds(survivor, &calls, "again"));
    runtime.reset();  // shutdown stops them all, successors included
    // No frame has passed since the second round began, so a successor can have made its first
    // entry at most. The list belongs to the fixture and not to the runtime, so it can still be
    // read.
    EXPECT_EQ(calls.Count("again successor 1"), 0);
}

}  // namespace
