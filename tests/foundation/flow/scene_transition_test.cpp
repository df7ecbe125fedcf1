/*
 * Drives the scene transition queue frame by frame and checks the order of loads and unloads, the
 * moment the active scene changes, and what happens with empty, unknown or redundant names. The
 * fixture registers four empty scenes and listens to the scene manager, so each finished operation
 * lands in one list with its frame and the scene active then. A test queues requests, steps frames
 * until the queue is idle, and compares that list with the expected order. Tests that load scenes
 * directly and then check the list clear it first, so that it holds the queue's work alone.
 */
#include "foundation/flow/scene_transition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/time.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::SceneTransition;
using Corvo::Common::Utility::SceneTransitionRequest;
using veyran::testing::RuntimeTest;

// The order is unload, load, active: Request({}, {"A"}, "A") loads A and then makes it active.
SceneTransitionRequest Request(std::vector<std::string> unload, std::vector<std::string> load,
                               std::string active = {}) {
    SceneTransitionRequest request;
    request.unloadScenes = std::move(unload);
    request.loadScenes = std::move(load);
    request.activeSceneName = std::move(active);
    return request;
}

// Scenes "A" to "D" exist; every load and unload the engine finishes is recorded with its frame.
class SceneTransitionTest : public RuntimeTest {
protected:
    struct Finished {
        std::string what;  // "+A" loaded, "-A" unloaded
        int64_t frame;
        // Read inside the listener, so it shows the state before anything the queue does later in
        // the same frame.
        std::string activeScene;  // when it finished
    };

    SceneTransitionTest() {
        for (const char* name : {"A", "B", "C", "D"}) scenes().AddToCatalog(name, [](engine::Scene&) {});
        scenes().AddLoadedListener(
            [this](engine::Scene& scene, engine::LoadSceneMode) { Record("+" + scene.name()); });
        scenes().AddUnloadedListener([this](const std::string& name) { Record("-" + name); });
    }

    engine::SceneManager& scenes() { return runtime->scenes(); }
    // The fallback text lets a test compare names even while no scene is active.
    std::string ActiveName() { return scenes().activeScene() ? scenes().activeScene()->name() : "(none)"; }
    void Record(std::string what) {
        finished.push_back({std::move(what), engine::Time::frameCount(), ActiveName()});
    }
    void LoadNow(const char* name) { scenes().LoadSceneImmediate(name, engine::LoadSceneMode::Additive); }
    // The limit turns a stuck queue into a failure instead of an endless loop. A failed ASSERT
    // leaves this helper but not the test that called it, so the expectations after the call still
    // run.
    void StepUntilIdle(int limit = 100) {
        for (int i = 0; i < limit && SceneTransition::transitioning(); ++i) StepFrames(1);
        ASSERT_FALSE(SceneTransition::transitioning())
            << "the queue did not finish within " << limit << " frames";
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> order;
        for (const auto& entry : finished) order.push_back(entry.what);
        return order;
    }

    std::vector<Finished> finished;
};

TEST_F(SceneTransitionTest, UnloadsThenLoadsEachSceneOnlyAfterThePreviousOneFinished) {
    LoadNow("A");
    LoadNow("B");
    finished.clear();
    // Three frames per operation make the gaps measurable: four operations run one after the other
    // need at least 3 * 3 = 9 frames between the first finish and the last.
    scenes().SetOperationFrames(3);

    SceneTransition::Transition(Request({"A", "B"}, {"C", "D"}));
    StepUntilIdle();

    ASSERT_EQ(Order(), (std::vector<std::string>{"-A", "-B", "+C", "+D"}));
    // Asked all at once, the engine would finish them one frame apart; asked one after the other,
    // each takes its own three frames.
    for (size_t i = 1; i < finished.size(); ++i) EXPECT_GE(finished[i].frame - finished[i - 1].frame, 3);
    EXPECT_FALSE(SceneTransition::SceneIsLoaded("A"));
    EXPECT_TRUE(SceneTransition::SceneIsLoaded("C"));
    EXPECT_TRUE(SceneTransition::SceneIsLoaded("D"));
}

TEST_F(SceneTransitionTest, SecondRequestOfTheSameFrameWaitsForTheFirstToSetItsActiveScene) {
    SceneTransition::Transition(Request({}, {"A"}, "A"));
    SceneTransition::Transition(Request({}, {"B"}, "B"));
    EXPECT_TRUE(SceneTransition::transitioning());
    // One and not two: the first request is already being served, so it no longer counts as
    // waiting.
    EXPECT_EQ(SceneTransition::waitingRequests(), 1u);

    // The loop ends on the active scene and not on idleness, so the check after it shows that the
    // queue goes idle in the very frame in which B becomes active.
    for (int frame = 0; frame < 100 && ActiveName() != "B"; ++frame) {
        ASSERT_TRUE(SceneTransition::transitioning()) << "idle before the last request finished";
        StepFrames(1);
    }
    EXPECT_FALSE(SceneTransition::transitioning());
    ASSERT_EQ(Order(), (std::vector<std::string>{"+A", "+B"}));
    EXPECT_EQ(finished[1].activeScene, "A");
    EXPECT_EQ(ActiveName(), "B");
}

// A is not loaded and B already is, so neither list leaves any work. The request still holds the
// queue until the next frame, so a caller that polls transitioning() sees it busy first.
TEST_F(SceneTransitionTest, RequestWithNothingToDoTakesOneFrameWithoutEngineWork) {
    LoadNow("B");
    finished.clear();

    SceneTransition::Transition(Request({"A"}, {"B"}));
    EXPECT_FALSE(scenes().busy());
    EXPECT_TRUE(SceneTransition::transitioning());
    StepFrames(1);

    EXPECT_FALSE(SceneTransition::transitioning());
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(SceneTransition::SceneIsLoaded("B"));
    EXPECT_FALSE(SceneTransition::SceneIsLoaded("A"));
}

TEST_F(SceneTransitionTest, RequestWithOnlyAnActiveSceneMakesItActiveAfterOneFrame) {
    LoadNow("C");
    const std::string before = ActiveName();
    // Guards the test against passing for nothing: if the additive load had made C active already,
    // the request would have no visible effect.
    ASSERT_NE(before, "C");

    SceneTransition::Transition(Request({}, {}, "C"));
    EXPECT_EQ(ActiveName(), before);
    StepFrames(1);

    EXPECT_EQ(ActiveName(), "C");
    EXPECT_FALSE(SceneTransition::transitioning());
}

TEST_F(SceneTransitionTest, EmptyNamesAreSkipped) {
    SceneTransition::Transition(Request({""}, {"", "A"}));
    StepUntilIdle();

    EXPECT_EQ(Order(), (std::vector<std::string>{"+A"}));
    EXPECT_FALSE(SceneTransition::SceneIsLoaded(""));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

// A failed load ends neither its own request, since A still follows, nor the queue, since B comes
// from the second request.
TEST_F(SceneTransitionTest, UnknownSceneIsReportedAndTheQueueGoesOn) {
    SceneTransition::Transition(Request({}, {"Missing", "A"}));
    SceneTransition::Transition(Request({}, {"B"}));
    StepUntilIdle();

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Missing\" could not be loaded"));
    EXPECT_EQ(Order(), (std::vector<std::string>{"+A", "+B"}));
    EXPECT_FALSE(SceneTransition::SceneIsLoaded("Missing"));
    EXPECT_TRUE(SceneTransition::SceneIsLoaded("A"));
}

TEST_F(SceneTransitionTest, ActiveSceneThatIsNotLoadedIsReportedAndTheQueueGoesOn) {
    const std::string before = ActiveName();
    // D is in the catalog but not loaded. Naming a scene as active does not load it, so this
    // request can end only in an error.
    SceneTransition::Transition(Request({}, {}, "D"));
    SceneTransition::Transition(Request({}, {"A"}, "A"));
    StepUntilIdle();

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"D\" cannot be made the active scene"));
    EXPECT_EQ(ActiveName(), "A");
}

TEST_F(SceneTransitionTest, ServesRequestsWhileGameTimeIsFrozen) {
    // With a scale of 0 scaled time stands still, so a queue that waited on it would never finish
    // and StepUntilIdle would fail at its limit.
    engine::Time::SetTimeScale(0);
    SceneTransition::Transition(Request({}, {"A"}, "A"));
    StepUntilIdle();

    EXPECT_EQ(ActiveName(), "A");
}

TEST_F(SceneTransitionTest, SetFollowsLoadsAndUnloadsMadeThroughTheQueue) {
    LoadNow("D");  // loaded outside the queue: not known until a request finds it
    EXPECT_FALSE(SceneTransition::SceneIsLoaded("D"));

    // D needs no load here, but handling the request adds it to the set that SceneIsLoaded reads.
    SceneTransition::Transition(Request({}, {"A", "D"}));
    StepUntilIdle();
    EXPECT_TRUE(SceneTransition::SceneIsLoaded("A"));
    EXPECT_TRUE(SceneTransition::SceneIsLoaded("D"));

    SceneTransition::Transition(Request({"A"}, {}));
    StepUntilIdle();
    EXPECT_FALSE(SceneTransition::SceneIsLoaded("A"));
    // Asks the engine as well, since the queue's own set could drop A while the scene stayed
    // loaded.
    EXPECT_EQ(scenes().GetSceneByName("A"), nullptr);
    EXPECT_TRUE(SceneTransition::SceneIsLoaded("D"));
}

}  // namespace
