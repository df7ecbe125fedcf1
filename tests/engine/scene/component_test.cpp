/*
 * Checks when components receive their lifecycle and frame calls, and how lookups walk the object
 * tree. Probes write "name.Call" entries into a shared log, and the tests change enabled or active
 * state, step frames and compare the entries. Take hands over the log and empties it, so each
 * comparison covers only what happened since the previous one. Callbacks set on a probe let a test
 * act from inside Awake or Update.
 */
#include "engine/scene/component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/test_probe.h"
#include "support/runtime_fixture.h"

namespace {

using engine_test::CallLog;
using engine_test::OtherProbe;
using engine_test::Probe;
using Calls = std::vector<std::string>;

class ComponentTest : public engine_test::ProbeTest {};

// Adding wakes the component immediately, while Start waits for the next frame and comes before
// that frame's FixedUpdate.
TEST_F(ComponentTest, AwakeAndOnEnableRunInsideAddComponentAndStartBeforeTheFirstFrameCalls) {
    Probe* probe = world().CreateGameObject("object")->AddComponent<Probe>("p", &calls);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(calls.Take(), (Calls{"p.Awake", "p.OnEnable"}));

    StepFrames(1);
    EXPECT_EQ(calls.Take(), (Calls{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
    StepFrames(2);
    EXPECT_EQ(calls.Count("p.Start"), 0) << "Start runs once";
    EXPECT_EQ(calls.Count("p.Update"), 2);
}

// Batches nest, and closing the inner one wakes nothing. When the outer one closes, each component
// gets its Awake and OnEnable together before the next component's turn. The first component
// already finds the second in its own Awake because both were attached by then.
TEST_F(ComponentTest, CreationBatchDefersWakingToItsEndSoSiblingsSeeEachOther) {
    engine::GameObject* object = world().CreateGameObject("object");
    bool sawSibling = false;
    {
        engine::CreationBatch outer(world());
        Probe* first = object->AddComponent<Probe>("a", &calls);
        first->onAwake = [&](Probe& self) { sawSibling = self.GetComponent<OtherProbe>() != nullptr; };
        {
            engine::CreationBatch inner(world());
            object->AddComponent<OtherProbe>("b", &calls);
        }
        EXPECT_TRUE(calls.calls.empty()) << "nothing wakes before the outermost batch ends";
    }
    EXPECT_TRUE(sawSibling);
    EXPECT_EQ(calls.Take(), (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(ComponentTest, DisabledComponentGetsNoFrameCallsAndStartsOnceEnabled) {
    Probe* probe = world().CreateGameObject("object")->AddComponent<Probe>("p", &calls);
    probe->SetEnabled(false);
    // Repeating the same state does nothing, so only one OnDisable is logged.
    probe->SetEnabled(false);
    EXPECT_EQ(calls.Take(), (Calls{"p.Awake", "p.OnEnable", "p.OnDisable"}));
    EXPECT_FALSE(probe->isActiveAndEnabled());

    StepFrames(3);
    EXPECT_TRUE(calls.Take().empty());

    // The component was disabled before its first frame, so Start is still owed and follows the
    // new OnEnable.
    probe->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(calls.Take(), (Calls{"p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));

    // Of the next two frames only the second finds the component enabled, which is why a single
    // Update is counted below.
    probe->SetEnabled(false);
    StepFrames(1);
    probe->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(calls.Count("p.Start"), 0) << "re-enabling does not start again";
    EXPECT_EQ(calls.Count("p.Update"), 1);
}

// On an inactive object even Awake is held back, however many frames pass. Activating the object
// delivers Awake and OnEnable inside SetActive.
TEST_F(ComponentTest, ComponentOfAnInactiveObjectWakesWhenTheObjectIsActivated) {
    engine::GameObject* object = world().CreateGameObject("object");
    object->SetActive(false);
    Probe* probe = object->AddComponent<Probe>("p", &calls);
    StepFrames(2);
    EXPECT_TRUE(calls.Take().empty());

    object->SetActive(true);
    EXPECT_EQ(calls.Take(), (Calls{"p.Awake", "p.OnEnable"}));
    EXPECT_TRUE(probe->isActiveAndEnabled());
}

TEST_F(ComponentTest, DeactivatingAParentDisablesItsChildrenUntilReactivated) {
    engine::GameObject* parent = world().CreateGameObject("parent");
    engine::GameObject* child = world().CreateGameObject("child");
    child->transform().SetParent(&parent->transform());
    parent->AddComponent<Probe>("parent", &calls);
    child->AddComponent<Probe>("child", &calls);
    StepFrames(1);
    // Clears the wake-up and first-frame entries, so the later Start count of 0 shows that
    // reactivating doesn't start the child again.
    calls.Take();

    parent->SetActive(false);
    EXPECT_EQ(calls.Take(), (Calls{"parent.OnDisable", "child.OnDisable"}));
    // The child's own flag is untouched; only its effective state follows the parent. That is how
    // it comes back when the parent is reactivated.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    StepFrames(2);
    EXPECT_TRUE(calls.Take().empty());

    parent->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(calls.Count("child.OnEnable"), 1);
    EXPECT_EQ(calls.Count("child.Update"), 1);
    EXPECT_EQ(calls.Count("child.Start"), 0);
}

TEST_F(ComponentTest, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    Probe* spawner = world().CreateGameObject("spawner")->AddComponent<Probe>("spawner", &calls);
    spawner->onUpdate = [&](Probe& self) {
        // Without this check the callback would add another component on each frame.
        if (self.GetComponent<OtherProbe>()) return;
        self.gameObject().AddComponent<OtherProbe>("added", &calls);
    };
    StepFrames(1);
    Calls first = calls.Take();
    // Awake runs inside the adding call, but the newcomer takes no part in the rest of that frame,
    // not even its LateUpdate.
    EXPECT_EQ(std::count(first.begin(), first.end(), "added.Awake"), 1);
    EXPECT_EQ(std::count(first.begin(), first.end(), "added.Start"), 0);
    EXPECT_EQ(std::count(first.begin(), first.end(), "added.LateUpdate"), 0);

    StepFrames(1);
    Calls second = calls.Take();
    auto start = std::find(second.begin(), second.end(), "added.Start");
    auto update = std::find(second.begin(), second.end(), "added.Update");
    ASSERT_NE(start, second.end());
    // Both iterators point into the same vector, so the smaller one is the earlier call: Start
    // comes before the first Update.
    EXPECT_LT(start, update);
}

// Overrides only the late call: it leaves the per-frame and fixed lists after one call each.
class LateOnly : public engine::Component {
public:
    explicit LateOnly(int* lateCalls) : lateCalls_(lateCalls) {}

private:
    void LateUpdate() override { ++*lateCalls_; }
    int* lateCalls_;
};

// The late-only component sits between two probes, so dropping it from the update and fixed lists
// must not make the pass skip its neighbour. Four frames must give four calls on either side, and
// four late calls show that it stays in the list it does use.
TEST_F(ComponentTest, TypeWithoutAFrameCallLeavesThatListWhileEveryOtherComponentIsStillCalled) {
    int lateCalls = 0;
    world().CreateGameObject("before")->AddComponent<Probe>("before", &calls);
    world().CreateGameObject("late")->AddComponent<LateOnly>(&lateCalls);
    world().CreateGameObject("after")->AddComponent<Probe>("after", &calls);
    StepFrames(4);
    EXPECT_EQ(lateCalls, 4);
    EXPECT_EQ(calls.Count("before.Update"), 4);
    EXPECT_EQ(calls.Count("after.Update"), 4);
    EXPECT_EQ(calls.Count("after.FixedUpdate"), 4);
}

TEST_F(ComponentTest, GetComponentInChildrenSkipsInactiveObjectsUnlessAsked) {
    engine::GameObject* root = world().CreateGameObject("root");
    engine::GameObject* child = world().CreateGameObject("child");
    child->transform().SetParent(&root->transform());
    // Added before the root's own probe, and OtherProbe also counts as a Probe. The search for
    // Probe therefore has two candidates, and the root's own wins by position in the tree, not by
    // age.
    OtherProbe* deep = child->AddComponent<OtherProbe>("deep", nullptr);
    Probe* own = root->AddComponent<Probe>("own", nullptr);

    EXPECT_EQ(root->GetComponentInChildren<OtherProbe>(), deep);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), own) << "its own components come first";
    EXPECT_EQ(deep->GetComponent<Probe>(), deep) << "a subclass answers for its base";
    EXPECT_EQ(child->GetComponentInParent<engine_test::Host>(), nullptr);

    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<OtherProbe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<OtherProbe>(true), deep);
    std::vector<Probe*> all;
    // The true flag takes in the inactive child; the results run from the root downwards.
    root->GetComponentsInChildren<Probe>(all, true);
    EXPECT_EQ(all, (std::vector<Probe*>{own, deep}));
}

}  // namespace
