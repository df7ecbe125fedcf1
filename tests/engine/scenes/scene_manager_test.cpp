/*
 * Checks how scenes are loaded, unloaded and switched, and what happens to the objects in them.
 * The fixture registers three small scenes and two listeners that write to the same log as the
 * probes, so scene events and component hooks appear in one sequence. Asynchronous requests are
 * queued and finish during later frames, one at a time, which is why those tests step frames
 * between asking and checking; immediate loads are finished when the call returns.
 */
#include "engine/scenes/scene_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/test_probe.h"

namespace {

using engine::AsyncOperationPtr;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::Ref;
using engine::Scene;
using engine::SceneManager;
using engine_test::Probe;
using Calls = std::vector<std::string>;

class SceneManagerTest : public engine_test::ProbeTest {
protected:
    void SetUp() override {
        // Each scene holds one root named after it, with a probe of that name.
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            scenes().AddToCatalog(name, [this, name](Scene&) {
                // Names no scene: a new object goes into the scene being built, which the first
                // test confirms for its root.
                GameObject::Create(std::string(name) + "Root")->AddComponent<Probe>(name, &calls);
            });
        scenes().AddLoadedListener([this](Scene& scene, LoadSceneMode mode) {
            calls.Add("loaded " + scene.name() + (mode == LoadSceneMode::Single ? " single" : " additive"));
        });
        // Unload listeners get a name and not a Scene, unlike the load listener above.
        scenes().AddUnloadedListener([this](const std::string& name) { calls.Add("unloaded " + name); });
    }

    SceneManager& scenes() { return runtime->scenes(); }
    // Loaded scene names in load order.
    Calls Loaded() {
        Calls names;
        for (int i = 0; i < scenes().sceneCount(); ++i) names.push_back(scenes().GetSceneAt(i)->name());
        return names;
    }
    // Only the listeners' lines.
    Calls SceneCalls() {
        Calls lines;
        // Take empties the whole log, so probe calls that aren't returned here are lost to later
        // checks.
        for (const std::string& call : calls.Take())
            if (call.rfind("loaded ", 0) == 0 || call.rfind("unloaded ", 0) == 0) lines.push_back(call);
        return lines;
    }
};

TEST_F(SceneManagerTest, LoadsAScenesObjectsIntoItByName) {
    Scene* alpha = scenes().LoadSceneImmediate("Alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->name(), "Alpha");
    EXPECT_TRUE(alpha->isLoaded());
    EXPECT_EQ(scenes().activeScene(), alpha);
    EXPECT_EQ(scenes().GetSceneByName("Alpha"), alpha);
    std::vector<GameObject*> roots = alpha->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "AlphaRoot");
    EXPECT_EQ(roots[0]->scene(), alpha);
}

TEST_F(SceneManagerTest, UnknownOrUnloadedScenesLogAnErrorAndGiveNull) {
    EXPECT_EQ(scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(scenes().LoadSceneImmediate("Nowhere"), nullptr);
    // Both the async and the immediate path must log the same message, so the count is 2.
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "Scene \"Nowhere\" couldn't be loaded because it is not in the scene catalog."),
              2);
    EXPECT_EQ(scenes().UnloadSceneAsync("Beta"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Scene \"Beta\" couldn't be unloaded because it is not loaded."));
    // Refused requests must not stay in the queue, or the manager would report itself busy.
    EXPECT_FALSE(scenes().busy());
}

TEST_F(SceneManagerTest, AsyncLoadCompletesOnALaterFrame) {
    AsyncOperationPtr load = scenes().LoadSceneAsync("Alpha");
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(load->progress(), 0);
    // Until the operation completes the scene can't be looked up, so callers have to wait for
    // isDone.
    EXPECT_EQ(scenes().GetSceneByName("Alpha"), nullptr);
    StepFrames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1);
    EXPECT_NE(scenes().GetSceneByName("Alpha"), nullptr);

    // Applies to the request that follows: with 3 frames asked for, it is unfinished after two and
    // done on the third.
    scenes().SetOperationFrames(3);
    AsyncOperationPtr slow = scenes().LoadSceneAsync("Beta");
    StepFrames(2);
    EXPECT_FALSE(slow->isDone());
    StepFrames(1);
    EXPECT_TRUE(slow->isDone());
}

TEST_F(SceneManagerTest, AScenesOwnFramesTimeItsLoadAndUnloadApart) {
    // A heavy region: 4 frames in, 2 out; the others keep the manager's 3.
    scenes().AddToCatalog("Region", [](Scene&) {}, {.load = 4, .unload = 2});
    scenes().SetOperationFrames(3);
    AsyncOperationPtr region = scenes().LoadSceneAsync("Region");
    // Alpha is ready after 3 frames and Region after 4. Requests finish in the order asked and one
    // per frame, so Alpha completes on the fifth.
    AsyncOperationPtr alpha = scenes().LoadSceneAsync("Alpha");
    StepFrames(3);
    EXPECT_FALSE(region->isDone());
    EXPECT_FALSE(alpha->isDone()) << "ready, but held back behind the slower load asked first";
    StepFrames(1);
    EXPECT_TRUE(region->isDone());
    EXPECT_FALSE(alpha->isDone());
    StepFrames(1);
    EXPECT_TRUE(alpha->isDone());

    // The unload uses its own count of 2, not the 4 of the load or the manager's 3.
    AsyncOperationPtr out = scenes().UnloadSceneAsync("Region");
    StepFrames(1);
    EXPECT_FALSE(out->isDone());
    StepFrames(1);
    EXPECT_TRUE(out->isDone());
    EXPECT_EQ(scenes().GetSceneByName("Region"), nullptr);

    // The second time round takes as long as the first.
    region = scenes().LoadSceneAsync("Region");
    StepFrames(3);
    EXPECT_FALSE(region->isDone());
    StepFrames(1);
    EXPECT_TRUE(region->isDone());
}

TEST_F(SceneManagerTest, OperationsCompleteOneAtATimeInTheOrderAsked) {
    AsyncOperationPtr alpha = scenes().LoadSceneAsync("Alpha");
    AsyncOperationPtr beta = scenes().LoadSceneAsync("Beta");
    StepFrames(1);
    // Asked once Alpha has loaded, since a scene that isn't loaded can't be unloaded. It joins the
    // queue behind Beta and so completes on the third frame.
    AsyncOperationPtr unload = scenes().UnloadSceneAsync("Alpha");
    EXPECT_TRUE(alpha->isDone());
    EXPECT_FALSE(beta->isDone());
    EXPECT_TRUE(scenes().busy());
    StepFrames(1);
    EXPECT_TRUE(beta->isDone());
    EXPECT_FALSE(unload->isDone());
    StepFrames(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(scenes().busy());
    // The log also shows that an async load is additive when no mode is given.
    EXPECT_EQ(SceneCalls(), (Calls{"loaded Alpha additive", "loaded Beta additive", "unloaded Alpha"}));
}

TEST_F(SceneManagerTest, SingleLoadReplacesEveryLoadedSceneAdditiveKeepsThem) {
    scenes().LoadSceneImmediate("Alpha", LoadSceneMode::Single);
    Scene* beta = scenes().LoadSceneImmediate("Beta", LoadSceneMode::Additive);
    EXPECT_EQ(Loaded(), (Calls{"Alpha", "Beta"}));
    EXPECT_EQ(scenes().activeScene()->name(), "Alpha") << "an additive load leaves the active scene";
    EXPECT_TRUE(scenes().SetActiveScene(beta));
    EXPECT_EQ(scenes().activeScene(), beta);
    // Goes into Beta, so it must disappear with Beta when the single load below replaces
    // everything.
    EXPECT_EQ(GameObject::Create("made now")->scene(), beta) << "new objects go to the active scene";
    calls.Take();

    Scene* gamma = scenes().LoadSceneImmediate("Gamma", LoadSceneMode::Single);
    EXPECT_EQ(Loaded(), (Calls{"Gamma"}));
    EXPECT_EQ(scenes().activeScene(), gamma);
    EXPECT_FALSE(beta->isLoaded());
    // The old scenes go first, in the order they were loaded, and the listener for the new one is
    // told last.
    EXPECT_EQ(SceneCalls(), (Calls{"unloaded Alpha", "unloaded Beta", "loaded Gamma single"}));
    EXPECT_EQ(GameObject::Find("made now"), nullptr);
}

TEST_F(SceneManagerTest, ActiveSceneMustBeALoadedOne) {
    Scene* alpha = scenes().LoadSceneImmediate("Alpha");
    scenes().LoadSceneImmediate("Beta", LoadSceneMode::Additive);
    // The scene for kept objects is not a loaded scene in this sense, so it is refused like null,
    // and the active scene stays as it was.
    EXPECT_FALSE(scenes().SetActiveScene(scenes().dontDestroyOnLoadScene()));
    EXPECT_FALSE(scenes().SetActiveScene(nullptr));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "SetActiveScene failed"), 2);
    EXPECT_EQ(scenes().activeScene(), alpha);

    scenes().UnloadSceneAsync("Alpha");
    StepFrames(1);
    EXPECT_EQ(scenes().activeScene()->name(), "Beta")
        << "unloading the active scene hands over to a loaded one";
    // The pointer is from before the unload; the manager must see that this scene is no longer
    // loaded and refuse it by name.
    EXPECT_FALSE(scenes().SetActiveScene(alpha));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the scene \"Alpha\" is not loaded"));
}

TEST_F(SceneManagerTest, UnloadingRunsTheDestructionHooksOfTheScenesObjects) {
    scenes().LoadSceneImmediate("Alpha");
    scenes().LoadSceneImmediate("Beta", LoadSceneMode::Additive);
    Ref<GameObject> alphaRoot(GameObject::Find("AlphaRoot"));
    // Lands in Alpha, because the additive load of Beta left Alpha active.
    GameObject* child = GameObject::Create("AlphaChild");
    child->transform().SetParent(&alphaRoot->transform());
    StepFrames(1);
    calls.Take();

    scenes().UnloadSceneAsync("Alpha");
    StepFrames(1);
    Calls frame = calls.Take();
    // Exactly one of each hook: the unload goes through the normal destruction path, and Beta's
    // probe is left alone.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "Alpha.OnDisable"), 1);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "Alpha.OnDestroy"), 1);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "Beta.OnDestroy"), 0);
    EXPECT_FALSE(alphaRoot);
    EXPECT_NE(GameObject::Find("BetaRoot"), nullptr);
}

TEST_F(SceneManagerTest, ObjectsKeptAcrossLoadsSurviveASingleLoadWithTheirRoutines) {
    scenes().LoadSceneImmediate("Alpha");
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject* part = GameObject::Create("Part");
    part->transform().SetParent(&keeper->transform());
    int ticks = 0;
    // The counter comes in as a parameter, not a capture. Parameters are copied into the
    // coroutine's own frame, while captures belong to the lambda object and could be gone when the
    // routine resumes.
    auto tick = [](int* count) -> engine::Routine {
        for (;;) {
            ++*count;
            co_await engine::NextFrame{};
        }
    };
    engine::RoutineHandle routine = part->AddComponent<engine_test::Host>()->StartRoutine(tick(&ticks));
    engine::DontDestroyOnLoad(*part);  // moves its whole root
    // The call was made on the child, yet the parent has moved, so the whole hierarchy survives
    // together.
    EXPECT_EQ(keeper->scene(), scenes().dontDestroyOnLoadScene());

    scenes().LoadSceneAsync("Beta", LoadSceneMode::Single);
    // The first frame completes the load and the second shows the routine still running after it.
    StepFrames(2);
    EXPECT_EQ(Loaded(), (Calls{"Beta"}));
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("Part"), nullptr);
    EXPECT_EQ(GameObject::Find("AlphaRoot"), nullptr);
    EXPECT_TRUE(runtime->routines().IsRunning(routine));
    // One tick when the routine starts, then one in each of the two frames: 1 + 2 = 3, with none
    // lost to the scene change.
    EXPECT_EQ(ticks, 3);
}

TEST_F(SceneManagerTest, SceneObjectsWakeTogetherAfterTheBuilderHasRun) {
    bool firstSawSecond = false;
    scenes().AddToCatalog("Pair", [&](Scene&) {
        Probe* first = GameObject::Create("First")->AddComponent<Probe>("first", &calls);
        // The hook is set before anything wakes, and it can find the second object only if waking
        // waits until the builder has finished.
        first->onAwake = [&](Probe&) { firstSawSecond = GameObject::Find("Second") != nullptr; };
        GameObject::Create("Second")->AddComponent<Probe>("second", &calls);
        EXPECT_TRUE(calls.calls.empty()) << "nothing wakes while the builder runs";
    });
    scenes().LoadSceneImmediate("Pair", LoadSceneMode::Additive);
    EXPECT_TRUE(firstSawSecond);
    // Components wake in the order they were created, each enabled right after its Awake, and the
    // loaded listener hears of the scene only when all are awake.
    EXPECT_EQ(calls.Take(), (Calls{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable",
                                   "loaded Pair additive"}));
}

TEST_F(SceneManagerTest, MovingObjectsBetweenScenesTakesRootsOnly) {
    Scene* alpha = scenes().LoadSceneImmediate("Alpha");
    Scene* beta = scenes().LoadSceneImmediate("Beta", LoadSceneMode::Additive);
    GameObject* root = GameObject::Find("AlphaRoot");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&root->transform());
    EXPECT_EQ(child->scene(), alpha);

    // A child can't be in another scene than its parent, so the request is refused with an error
    // and nothing moves.
    scenes().MoveGameObjectToScene(*child, *beta);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "only moves root objects; \"Child\" has a parent"));
    EXPECT_EQ(child->scene(), alpha);

    scenes().MoveGameObjectToScene(*root, *beta);
    EXPECT_EQ(root->scene(), beta);
    // Moving the root takes the child along, the way to move one that has a parent.
    EXPECT_EQ(child->scene(), beta);
    // The final proof of the move: Alpha's unload must not destroy an object that now belongs to
    // Beta.
    scenes().UnloadSceneAsync("Alpha");
    StepFrames(1);
    EXPECT_NE(GameObject::Find("Child"), nullptr);
}

TEST_F(SceneManagerTest, RemovedListenersAreNotCalled) {
    int calledLoaded = 0;
    int id = scenes().AddLoadedListener([&](Scene&, LoadSceneMode) { ++calledLoaded; });
    scenes().LoadSceneImmediate("Alpha");
    scenes().RemoveListener(id);
    scenes().LoadSceneImmediate("Beta");
    // The second load comes after the removal, so the count stays at the 1 from Alpha.
    EXPECT_EQ(calledLoaded, 1);
}

}  // namespace
