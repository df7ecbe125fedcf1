/*
 * Follows a platform feature from Initialize to readiness, using a probe subclass whose condition
 * the test switches. Initialize either finishes inside the call or leaves one routine that tests
 * the condition each frame; once it holds, the feature runs its own step and raises its event. The
 * tests watch this through the flags, the recorded steps and the number of running routines. The
 * last test turns to the Platform registry, whose content goes with its runtime.
 */
#include "progression/platform/platform_feature.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/runtime.h"
#include "progression/platform/pc/platform_serialization_pc.h"
#include "progression/platform/platform.h"
#include "support/event_recorder.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Platform::Platform;
using Corvo::Common::Platform::PlatformFeature;

// A feature whose readiness the test switches, recording each Initialized step and whether the
// feature read as initialised during it.
class ProbeFeature : public PlatformFeature {
public:
    // Installs a condition that reads ready_ through this, so a later call changes the answer for
    // a wait already running.
    void SetReady(bool ready) {
        _initPredicate = [this] { return ready_; };
        ready_ = ready;
    }
    std::vector<bool> initializedSeenDuringStep;

protected:
    // Records the flag as read inside the step: false when a condition led here, true after an
    // immediate Initialize.
    void Initialized() override { initializedSeenDuringStep.push_back(initialized()); }

private:
    bool ready_ = false;
};

class PlatformFeatureTest : public veyran::testing::RuntimeTest {
protected:
    // Counts the whole runtime's routines, so tests compare with a number taken beforehand.
    size_t Routines() { return runtime->routines().runningCount(); }
    ProbeFeature feature;
};

// As the desktop back end does: the condition is installed after Initialize started the wait, so
// readiness comes at the next frame's test, not inside the call.
TEST_F(PlatformFeatureTest, WaitsForItsConditionOncePerFrameAndRunsItsStepBeforeReadingReady) {
    feature.Initialize();
    feature.SetReady(true);
    EXPECT_FALSE(feature.initialized());
    EXPECT_TRUE(feature.waiting());
    EXPECT_TRUE(feature.initializedSeenDuringStep.empty());

    StepFrames(1);
    // One entry means the step ran once, and false means it ran before the flag went up, so an
    // override cannot rely on initialized() there.
    EXPECT_EQ(feature.initializedSeenDuringStep, std::vector<bool>{false});
    EXPECT_TRUE(feature.initialized());
    EXPECT_FALSE(feature.waiting());
}

TEST_F(PlatformFeatureTest, AFeatureNeverReadyKeepsWaiting) {
    feature.Initialize();
    // No condition is installed yet. The wait must outlast these frames, because the SetReady
    // below ends it without another Initialize.
    StepFrames(30);
    EXPECT_FALSE(feature.initialized());
    EXPECT_TRUE(feature.initializedSeenDuringStep.empty());
    feature.SetReady(true);
    StepFrames(1);
    EXPECT_TRUE(feature.initialized());
}

TEST_F(PlatformFeatureTest, AnImmediateInitializeAnnouncesInsideTheCall) {
    veyran::testing::EventRecorder heard(feature.initializedEvent());
    const size_t before = Routines();
    // Passing true needs no condition. The flag is already up when the step runs, the reverse of
    // the waiting path, and no routine is left behind.
    feature.Initialize(true);
    EXPECT_EQ(heard.count(), 1u);
    EXPECT_EQ(feature.initializedSeenDuringStep, std::vector<bool>{true});
    EXPECT_EQ(Routines(), before);
}

TEST_F(PlatformFeatureTest, AListenerAddedAfterReadinessNeverHearsIt) {
    feature.Initialize();
    feature.SetReady(true);
    StepFrames(1);
    // Attached after the event was raised, which is not repeated for latecomers; such code has to
    // read initialized() instead.
    veyran::testing::EventRecorder heard(feature.initializedEvent());
    StepFrames(5);
    EXPECT_EQ(heard.count(), 0u);
}

TEST_F(PlatformFeatureTest, InitializingTwiceBeforeReadinessAnnouncesOnceAndLeavesNoWaitBehind) {
    const size_t before = Routines();
    feature.Initialize();
    feature.Initialize();
    // The second call shares the wait of the first: before + 1, not before + 2.
    EXPECT_EQ(Routines(), before + 1);
    feature.SetReady(true);
    // One frame is enough for readiness; the other two would let a leftover wait show itself as a
    // second step.
    StepFrames(3);
    EXPECT_EQ(feature.initializedSeenDuringStep.size(), 1u);
    EXPECT_EQ(Routines(), before);
}

TEST_F(PlatformFeatureTest, AConditionThatHoldsAtInitializeMakesTheFeatureReadyInsideTheCall) {
    feature.SetReady(true);
    feature.Initialize();
    EXPECT_TRUE(feature.initialized());
    EXPECT_EQ(feature.initializedSeenDuringStep, std::vector<bool>{false});
}

TEST_F(PlatformFeatureTest, InitializingAReadyFeatureWithoutImmediateWaitsAgain) {
    feature.SetReady(true);
    feature.Initialize();
    // The condition has to be false again before the second call, or the feature would become
    // ready inside it.
    feature.SetReady(false);
    feature.Initialize(false);
    EXPECT_FALSE(feature.initialized());
    StepFrames(3);
    EXPECT_FALSE(feature.initialized());
    feature.SetReady(true);
    StepFrames(1);
    EXPECT_TRUE(feature.initialized());
    EXPECT_EQ(feature.initializedSeenDuringStep, (std::vector<bool>{false, false}));
}

TEST_F(PlatformFeatureTest, ADisposedFeatureStillAnnouncesButSkipsItsOwnStep) {
    feature.Initialize();
    feature.SetReady(true);
    // Disposing after the wait began does not cancel it, so listeners must not take silence as the
    // sign of a disposed feature.
    feature.Dispose();
    veyran::testing::EventRecorder heard(feature.initializedEvent());
    StepFrames(1);
    EXPECT_EQ(heard.count(), 1u);
    EXPECT_TRUE(feature.initializedSeenDuringStep.empty());
}

TEST_F(PlatformFeatureTest, AFeatureDestroyedWhileWaitingStopsItsWait) {
    const size_t before = Routines();
    {
        ProbeFeature shortLived;
        shortLived.Initialize();
        EXPECT_EQ(Routines(), before + 1);
    }
    StepFrames(2);  // the wait would read the destroyed feature
    // The feature never had a condition set, so its destruction, not readiness, brought the count
    // back.
    EXPECT_EQ(Routines(), before);
}

TEST_F(PlatformFeatureTest, TheRegistryHoldsTheDesktopBackEndAfterStartUpAndNothingInANewRuntime) {
    EXPECT_EQ(Platform::serialization(), nullptr);
    bool registered = false;
    // Looks for Platform::Initialize by function pointer among the hooks of this phase; finding it
    // does not run it, hence the direct call below.
    for (const engine::StartupHookEntry& hook :
         engine::StartupHooks::InPhase(engine::StartupPhase::SubsystemRegistration))
        registered = registered || hook.function == &Platform::Initialize;
    EXPECT_TRUE(registered);  // the first phase, before the store and the save manager start
    Platform::Initialize();
    EXPECT_NE(dynamic_cast<Corvo::Common::Platform::PlatformSerialization_PC*>(Platform::serialization()),
              nullptr);
    EXPECT_FALSE(Platform::serialization()->initialized());

    // Destroys the old runtime before the next is built; a plain assignment would construct the
    // new one while the old still existed.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_EQ(Platform::serialization(), nullptr);
}

}  // namespace
