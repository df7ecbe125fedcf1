/*
 * Pins down the life cycle of objects and components: when destruction happens, which hooks run
 * and in what order, and how the world copes with hooks that change it while it is being walked.
 * Probes append lines such as "p.OnDisable" to a shared log, and tests attach lambdas to them to
 * destroy, create, enable or reparent things in the middle of a pass. Take empties the log, so it
 * is called before the step under test to separate setup calls from the ones being checked. Ref
 * serves as the liveness check, since it reads false once its target is destroyed.
 */
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/test_probe.h"
#include "support/allocation_counter.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::PrintTo;

using engine::GameObject;
using engine::Ref;
using engine_test::CallLog;
using engine_test::OtherProbe;
using engine_test::Probe;
using Calls = std::vector<std::string>;

class WorldTest : public engine_test::ProbeTest {
protected:
    // An object named `label` with a probe of that label.
    Probe* Spawn(const std::string& label, GameObject* parent = nullptr) {
        GameObject* object = world().CreateGameObject(label);
        // Parenting comes before the probe is added, so the probe wakes in its final place and
        // under its parent's active state.
        if (parent) object->transform().SetParent(&parent->transform());
        return object->AddComponent<Probe>(label, &calls);
    }
};

// ---- destruction timing ----------------------------------------------------------------------------

TEST_F(WorldTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Probe* victim = Spawn("victim");
    Probe* killer = Spawn("killer");
    // A Ref rather than a raw pointer, because it can still be asked after the victim is gone.
    Ref<GameObject> victimObject(&victim->gameObject());
    killer->onUpdate = [&](Probe&) {
        engine::Destroy(victimObject.Get());
        EXPECT_TRUE(victimObject) << "still alive for the rest of the frame";
    };
    StepFrames(1);
    Calls frame = calls.Take();
    ASSERT_GE(frame.size(), 3u);
    // Destruction comes after the frame's last regular calls, so its two hooks must be the final
    // entries; the size check above keeps the iterator arithmetic in range.
    EXPECT_EQ((Calls(frame.end() - 2, frame.end())), (Calls{"victim.OnDisable", "victim.OnDestroy"}));
    // The victim still gets its LateUpdate, which follows the Update pass in which it was marked.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "victim.LateUpdate"), 1);
    EXPECT_FALSE(victimObject);
}

TEST_F(WorldTest, DestroyImmediateRunsTheHooksAtOnce) {
    Probe* probe = Spawn("p");
    Ref<Probe> ref(probe);
    calls.Take();
    engine::DestroyImmediate(&probe->gameObject());
    EXPECT_EQ(calls.Take(), (Calls{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_FALSE(ref);
    // The object can't be found by name right after the call, with no frame stepped in between.
    EXPECT_EQ(engine::GameObject::Find("p"), nullptr);
    // A further frame must not run the destruction hooks again or call the dead probe.
    StepFrames(1);
    EXPECT_TRUE(calls.Take().empty());
}

// One delay and the last frame count at which the target still lives. For 0.1 s, four frames make
// 0.08 s and the fifth reaches the delay; for 0.03 s, one frame makes 0.02 s and the second passes
// it.
struct DelayCase {
    float seconds;
    int framesAlive;  // whole frames of 0.02 s after which it is still there
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe the
// parameter in its output.
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << "after " << c.seconds << " s";
}

class DelayedDestroyTest : public WorldTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestroyTest, DelayedDestroyWaitsThatManyGameSeconds) {
    Probe* probe = Spawn("p");
    Ref<Probe> ref(probe);
    engine::Destroy(&probe->gameObject(), GetParam().seconds);
    // With a delay of 0 this steps no frames, and the single step below must be enough to destroy
    // the target.
    StepFrames(GetParam().framesAlive);
    EXPECT_TRUE(ref);
    StepFrames(1);
    EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayedDestroyTest,
                         ::testing::Values(DelayCase{0.1f, 4}, DelayCase{1.0f, 49}, DelayCase{0.03f, 1},
                                           DelayCase{0, 0}));

TEST_F(WorldTest, DelayedDestroyWaitsWhileTheTimeScaleIsZero) {
    Probe* probe = Spawn("p");
    Ref<Probe> ref(probe);
    // Targets the component, not its object, which is why the object can still be found at the
    // end.
    engine::Destroy(probe, 0.1f);
    engine::Time::SetTimeScale(0);
    // Fifty frames would make a full second at normal speed, ten times the delay, but at scale
    // zero no game time passes.
    StepFrames(50);
    EXPECT_TRUE(ref);
    engine::Time::SetTimeScale(1);
    // 5 frames of 0.02 s make the full 0.1 s, so none of the delay was used up while time stood
    // still.
    StepFrames(5);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(engine::GameObject::Find("p"))) << "only the component was destroyed";
}

// ---- destruction hooks -------------------------------------------------------------------------------

TEST_F(WorldTest, DestructionHooksSeeLiveSiblingsAndEveryDisableComesFirst) {
    GameObject* object = world().CreateGameObject("object");
    Probe* first = object->AddComponent<Probe>("a", &calls);
    object->AddComponent<OtherProbe>("b", &calls);
    // Shows that the hook ran; without it, the expectations inside could be skipped unnoticed.
    bool checked = false;
    first->onDestroy = [&](Probe& self) {
        checked = true;
        EXPECT_FALSE(self.IsDestroyed());
        EXPECT_FALSE(self.gameObject().IsDestroyed());
        EXPECT_TRUE(Ref<Probe>(&self));
        EXPECT_NE(self.GetComponent<OtherProbe>(), nullptr);
    };
    calls.Take();
    engine::DestroyImmediate(object);
    EXPECT_TRUE(checked);
    // Two passes over the components: all are disabled before the first is told of its
    // destruction, so an OnDestroy hook finds its siblings disabled but present.
    EXPECT_EQ(calls.Take(), (Calls{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
}

TEST_F(WorldTest, DestroyingAParentDestroysItsChildrenAfterAllTheirHooks) {
    Probe* parent = Spawn("parent");
    Probe* child = Spawn("child", &parent->gameObject());
    Probe* grandchild = Spawn("grandchild", &child->gameObject());
    Ref<Probe> childRef(child), grandchildRef(grandchild);
    parent->onDestroy = [&](Probe& self) {
        EXPECT_TRUE(childRef) << "children are not destroyed yet while the parent's hook runs";
        // The child is still attached too, so a parent's hook can walk its hierarchy as usual.
        EXPECT_EQ(self.transform().childCount(), 1);
    };
    calls.Take();
    engine::DestroyImmediate(&parent->gameObject());
    // Both passes run from the parent downwards, and the second starts only after the whole
    // subtree has been disabled.
    EXPECT_EQ(calls.Take(), (Calls{"parent.OnDisable", "child.OnDisable", "grandchild.OnDisable",
                                   "parent.OnDestroy", "child.OnDestroy", "grandchild.OnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandchildRef);
}

TEST_F(WorldTest, DestroyingAChildDetachesItFromItsLiveParent) {
    Probe* parent = Spawn("parent");
    Probe* child = Spawn("child", &parent->gameObject());
    engine::Destroy(&child->gameObject());
    StepFrames(1);
    // The parent must drop its entry for the child, or it would keep a pointer to a destroyed
    // object.
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_EQ(calls.Count("parent.OnDestroy"), 0);
}

TEST_F(WorldTest, DestroyingAComponentLeavesItsObjectAndSiblings) {
    GameObject* object = world().CreateGameObject("object");
    // OtherProbe is a kind of Probe, so a lookup for Probe would find this one first while it
    // lives.
    Probe* doomed = object->AddComponent<OtherProbe>("doomed", &calls);
    Probe* sibling = object->AddComponent<Probe>("sibling", &calls);
    StepFrames(1);
    engine::Destroy(doomed);
    StepFrames(1);
    EXPECT_EQ(object->GetComponent<OtherProbe>(), nullptr);
    // Getting the sibling back shows that the doomed component has left the list, as it was added
    // earlier and matches the same lookup.
    EXPECT_EQ(object->GetComponent<Probe>(), sibling);
    EXPECT_EQ(object->components().size(), 1u);
    calls.Take();
    StepFrames(1);
    EXPECT_EQ(calls.Take(), (Calls{"sibling.FixedUpdate", "sibling.Update", "sibling.LateUpdate"}));
}

TEST_F(WorldTest, ComponentThatNeverWokeGetsNoDestructionHook) {
    GameObject* object = world().CreateGameObject("object");
    // Deactivated before the probe is added, so the probe never gets its Awake and has nothing to
    // undo in OnDestroy.
    object->SetActive(false);
    object->AddComponent<Probe>("p", &calls);
    engine::DestroyImmediate(object);
    EXPECT_TRUE(calls.Take().empty());
}

TEST_F(WorldTest, DestroyQueuedByADestructionHookHappensInTheSameFrame) {
    Probe* first = Spawn("first");
    Probe* second = Spawn("second");
    Ref<Probe> secondRef(second);
    // Queues new work while the end-of-frame destruction is under way, so that step has to go on
    // until the queue is empty and not stop at the entries it began with.
    first->onDestroy = [&](Probe&) { engine::Destroy(secondRef.Get()); };
    engine::Destroy(&first->gameObject());
    StepFrames(1);
    EXPECT_FALSE(secondRef);
}

TEST_F(WorldTest, ShutdownDestroysObjectsMadeByDestructionHooksToo) {
    Probe* maker = Spawn("maker");
    engine::World& shuttingDown = world();  // `runtime` already reads null while it is being destroyed
    maker->onDestroy = [&](Probe&) {
        // The late probe wakes during the shutdown. Its OnDestroy count of 1 below shows that
        // teardown came back for objects created after it had started.
        shuttingDown.CreateGameObject("late")->AddComponent<Probe>("late", &calls);
    };
    runtime.reset();
    EXPECT_EQ(calls.Count("maker.OnDestroy"), 1);
    EXPECT_EQ(calls.Count("late.OnDestroy"), 1);
}

// ---- hooks that change the world while it walks ---------------------------------------------------

TEST_F(WorldTest, ComponentDestroyingItselfWhileDisabledLeavesItsSiblingsDisabledToo) {
    GameObject* object = world().CreateGameObject("object");
    Probe* first = object->AddComponent<Probe>("a", &calls);
    object->AddComponent<Probe>("b", &calls);
    object->AddComponent<Probe>("c", &calls);
    // Removes the component from the very list that is being walked to disable it. The walk must
    // neither skip "b", which moves up, nor stop early.
    first->onDisable = [](Probe& self) { engine::DestroyImmediate(&self); };
    StepFrames(1);
    calls.Take();

    object->SetActive(false);
    // The first probe's OnDestroy falls between the disables because it is destroyed inside its
    // own hook, and its OnDisable isn't repeated.
    EXPECT_EQ(calls.Take(), (Calls{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "c.OnDisable"}));
    StepFrames(1);
    EXPECT_TRUE(calls.Take().empty()) << "an inactive object's components get no frame calls";
}

TEST_F(WorldTest, ComponentDestroyedByAnEarlierOneGetsNoFurtherCallsThatFrame) {
    Probe* killer = Spawn("killer");
    Probe* victim = Spawn("victim");
    Ref<Probe> victimRef(victim);
    // Gets the first-frame Start calls out of the way, so both probes are in the regular passes
    // before the hook is attached.
    StepFrames(1);
    killer->onUpdate = [&](Probe&) {
        // Killer was spawned first, so the victim is destroyed before its turn in this same Update
        // pass.
        if (victimRef) engine::DestroyImmediate(&victimRef->gameObject());
        engine::DestroyImmediate(killer);  // and itself, in the middle of its own call
    };
    calls.Take();
    StepFrames(1);
    Calls frame = calls.Take();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "victim.Update"), 0);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "victim.LateUpdate"), 0);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "killer.LateUpdate"), 0);
    // Goes on past the point where the destroyed pair's memory is released, which would expose a
    // list that still points to them.
    StepFrames(2);
}

// What an earlier component's update does to a later one, already started, while the pass walks.
enum class Switch { Disable, Enable, Deactivate, Reactivate };

// One way of switching the later component and whether it should still get its Update in that
// pass. Switching off takes effect at once, and so does switching on.
struct SwitchInPassCase {
    const char* name;
    Switch change;
    bool calledThisFrame;  // the later one's update in the pass that switched it
};

class SwitchInPassTest : public WorldTest, public ::testing::WithParamInterface<SwitchInPassCase> {};

// The pass decides for each component when its turn comes, not from what held when it began.
TEST_P(SwitchInPassTest, LaterComponentSwitchedByAnEarlierOneIsCalledAsItStandsAtItsTurn) {
    const SwitchInPassCase& c = GetParam();
    Probe* first = Spawn("first");
    Probe* later = Spawn("later");
    Spawn("last");
    // All three start here, so a missing Update later on can't be put down to a component that
    // hasn't started.
    StepFrames(1);
    // The two cases that switch on need the component off first; the other two begin with it
    // running.
    if (c.change == Switch::Enable) later->SetEnabled(false);
    if (c.change == Switch::Reactivate) later->gameObject().SetActive(false);
    StepFrames(1);  // a frame in that state, so the pass begins from it
    first->onUpdate = [&](Probe&) {
        switch (c.change) {
            case Switch::Disable:
            case Switch::Enable:
                later->SetEnabled(c.change == Switch::Enable);
                break;
            case Switch::Deactivate:
            case Switch::Reactivate:
                later->gameObject().SetActive(c.change == Switch::Reactivate);
                break;
        }
        // Clears itself so the switch happens once, and the following frame shows the state it
        // left behind.
        first->onUpdate = nullptr;
    };
    calls.Take();
    StepFrames(1);
    Calls frame = calls.Take();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "later.Update"), c.calledThisFrame ? 1 : 0);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "last.Update"), 1) << "the rest of the pass goes on";
    StepFrames(1);
    // Take emptied the log above, so this counts the second frame alone. The expected number is
    // the same because the switch lasts: a disabled component stays silent and an enabled one is
    // called again.
    EXPECT_EQ(calls.Count("later.Update"), c.calledThisFrame ? 1 : 0) << "and the next pass agrees";
    EXPECT_EQ(calls.Count("first.Update"), 1);
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchInPassTest,
                         ::testing::Values(SwitchInPassCase{"Disable", Switch::Disable, false},
                                           SwitchInPassCase{"Enable", Switch::Enable, true},
                                           SwitchInPassCase{"Deactivate", Switch::Deactivate, false},
                                           SwitchInPassCase{"Reactivate", Switch::Reactivate, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, DestructionHooksCannotMoveObjectsOutOfOrIntoTheDyingSubtree) {
    Probe* parent = Spawn("parent");
    Probe* child = Spawn("child", &parent->gameObject());
    GameObject* bystander = world().CreateGameObject("bystander");
    child->onDestroy = [&](Probe& self) {
        // First refusal: a dying object may not move under a live one, or the bystander would keep
        // a child that is about to be freed.
        self.transform().SetParent(&bystander->transform());  // "leave my trail behind"
        GameObject* late = world().CreateGameObject("late");
        // Second refusal: a live object may not move under a dying one, or it would be attached to
        // a parent about to be freed.
        late->transform().SetParent(&self.transform());
    };
    engine::DestroyImmediate(&parent->gameObject());
    EXPECT_EQ(bystander->transform().childCount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "SetParent refused"), 2);
    StepFrames(2);  // frees the subtree; the bystander must hold no pointer into it
    EXPECT_EQ(bystander->transform().childCount(), 0);
    ASSERT_NE(engine::GameObject::Find("late"), nullptr);
    // The refused object stays alive as a root and isn't taken along with the subtree.
    EXPECT_EQ(engine::GameObject::Find("late")->transform().parent(), nullptr);
}

TEST_F(WorldTest, NothingWakesOnAnObjectWhoseDestructionHasBegun) {
    Probe* probe = Spawn("p");
    probe->onDisable = [&](Probe& self) {
        // Adds the component once, should the hook run again.
        if (self.GetComponent<OtherProbe>()) return;
        self.gameObject().AddComponent<OtherProbe>("added", &calls);
    };
    calls.Take();
    engine::DestroyImmediate(&probe->gameObject());
    // The added probe shares the log and leaves no line in it: it never woke, so it gets no
    // disable or destroy hook either.
    EXPECT_EQ(calls.Take(), (Calls{"p.OnDisable", "p.OnDestroy"}));
}

TEST_F(WorldTest, AddComponentOnADestroyedObjectLogsAndReturnsNull) {
    GameObject* object = world().CreateGameObject("Crate");
    engine::DestroyImmediate(object);
    EXPECT_EQ(object->AddComponent<Probe>("p", &calls), nullptr);  // its memory lasts to the frame's end
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "AddComponent<Probe> failed: the object \"Crate\" is destroyed."));
    // Two frames take the object past the release of its memory, to show that the refused
    // component left nothing behind to be called.
    StepFrames(2);
    EXPECT_TRUE(calls.Take().empty());
}

TEST_F(WorldTest, DestroyOfADataAssetLogsAndDoesNothing) {
    auto* asset = runtime->assets().Create<engine::DataAsset>("Settings");
    engine::DestroyImmediate(asset);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "neither a scene object nor a component: \"Settings\""));
    // The refusal must leave the asset usable, not marked as destroyed.
    EXPECT_FALSE(asset->IsDestroyed());
}

// ---- hooks that keep queuing work -----------------------------------------------------------------

using engine::World;

TEST_F(WorldTest, StartsThatQueueStartsAreCappedPerFrameAndGoOnTheNext) {
    int starts = 0;
    Probe::Action spread = [&](Probe&) {
        // Each Start creates one object whose own Start does the same, so every round of starts
        // queues exactly one more and the chain never ends by itself.
        ++starts;
        world().CreateGameObject("next")->AddComponent<Probe>("next", nullptr)->onStart = spread;
    };
    Spawn("seed")->onStart = spread;
    StepFrames(1);
    // One start per round, so the count equals the number of rounds, 64. The object made in the
    // last round is the one still queued.
    EXPECT_EQ(starts, World::kMaxStartRounds);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Start hooks queued new starts 64 rounds over in one frame"),
              1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the 1 component still queued starts next frame"));
    StepFrames(1);
    // The leftover start opens the next frame's rounds, which run to the cap again: 64 + 64 = 128.
    EXPECT_EQ(starts, 2 * World::kMaxStartRounds);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << "one error per frame";
}

// Whether the component left asleep when the nesting limit is reached survives until the next
// frame.
struct WakeChainCase {
    const char* name;
    bool destroyDeferred;  // the component left asleep is destroyed before it can wake
};

class WakeChainTest : public WorldTest, public ::testing::WithParamInterface<WakeChainCase> {};

TEST_P(WakeChainTest, CreationHooksNestedTooDeepWakeTheRestNextFrame) {
    int awakes = 0;
    Ref<Probe> last;  // the one left asleep
    // Each one makes the next the way a template does, so the next wakes as the batch closes,
    // inside this one's Awake.
    Probe::Action spread = [&](Probe&) {
        ++awakes;
        // Holds back waking until the end of this scope, which leaves time to set the hook below;
        // without it the probe would wake as soon as it was added.
        engine::CreationBatch batch(world());
        Probe* made = world().CreateGameObject("next")->AddComponent<Probe>("next", nullptr);
        made->onAwake = spread;
        // Set before the batch closes, so deeper levels overwrite it and it ends up naming the
        // deepest probe, the one that did not wake.
        last = made;
    };
    Probe* seed = world().CreateGameObject("seed")->AddComponent<Probe>("seed", nullptr);
    // The seed woke when it was added, before it had a hook, so the chain is set off by hand.
    spread(*seed);
    // The call by hand counts 1 and the 64 nested Awakes add the rest, 65 in all. One more probe
    // has been created but sleeps.
    EXPECT_EQ(awakes, 1 + World::kMaxWakeDepth);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "creation hooks are nested 64 deep"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "wake at the start of the next frame"));
    if (GetParam().destroyDeferred) engine::DestroyImmediate(last.Get());
    StepFrames(1);  // the chain goes on for another 64 and is cut again
    const bool destroyed = GetParam().destroyDeferred;
    // If the sleeper lives, its Awake and 63 nested ones add 64, making 129. If it was destroyed,
    // the next frame has nothing to wake and the count stays at 65.
    EXPECT_EQ(awakes, destroyed ? 1 + World::kMaxWakeDepth : 1 + 2 * World::kMaxWakeDepth);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "nested 64 deep"), destroyed ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Chains, WakeChainTest,
                         ::testing::Values(WakeChainCase{"Deferred", false},
                                           WakeChainCase{"DeferredThenDestroyed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, AStartQueuedEveryFrameAllocatesNothing) {
    // A component enabled during each frame and disabled before the next: queued every frame, never
    // started.
    bool started = false;
    Probe* waiting = world().CreateGameObject("waiting")->AddComponent<Probe>("waiting", nullptr);
    waiting->onStart = [&started](Probe&) { started = true; };
    // Disabled before the first frame, so the start queued when it was created finds it disabled.
    waiting->SetEnabled(false);
    Probe* driver = world().CreateGameObject("driver")->AddComponent<Probe>("driver", nullptr);
    driver->onUpdate = [waiting](Probe&) { waiting->SetEnabled(true); };
    // LateUpdate follows Update, so the component is disabled again before the next frame's starts
    // are run.
    driver->onLateUpdate = [waiting](Probe&) { waiting->SetEnabled(false); };
    // Warm-up frames let the queues grow to their working size, so the counter sees the steady
    // state.
    StepFrames(3);
    veyran::testing::AllocationCounter counter;
    StepFrames(5);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_FALSE(started);
}

// ---- lookup --------------------------------------------------------------------------------------------

TEST_F(WorldTest, LookupsSkipInactiveAndDestroyedObjectsUnlessAsked) {
    Probe* first = Spawn("first");
    Probe* second = Spawn("second");
    OtherProbe* other = world().CreateGameObject("other")->AddComponent<OtherProbe>("other", nullptr);
    EXPECT_EQ(engine::FindObjectOfType<Probe>(), first);
    // The lookup by base type also returns the OtherProbe, and results follow the order of
    // creation.
    EXPECT_EQ(engine::FindObjectsOfType<Probe>(), (std::vector<Probe*>{first, second, other}));
    EXPECT_EQ(engine::FindObjectOfType<OtherProbe>(), other);

    first->gameObject().SetActive(false);
    EXPECT_EQ(engine::FindObjectOfType<Probe>(), second);
    // Passing true includes inactive objects, which brings the oldest probe back as the first
    // match.
    EXPECT_EQ(engine::FindObjectOfType<Probe>(true), first);
    EXPECT_EQ(GameObject::Find("first"), nullptr);
    EXPECT_EQ(GameObject::Find("second"), &second->gameObject());

    // Destroys the component and not its object, yet the lookup must pass over it at once, without
    // waiting for the frame's end.
    engine::DestroyImmediate(second);
    EXPECT_EQ(engine::FindObjectOfType<Probe>(), other);
}

}  // namespace
