/*
 * Checks which objects a CollisionChecker triggers, how often and in what order. Targets and
 * checkers write to one journal, so a single comparison covers both the Trigger call and the
 * Collided event that follows it. Tests place objects with Checker and Thing, move them by setting
 * positions, and step frames to let the checker look again.
 */
#include "foundation/utility/collision_checker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/collision_trigger_object.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using ::testing::ElementsAre;

// Writes "Trigger:<name>" into the shared journal each time a checker triggers it.
class JournalTarget : public Collision_TriggerObject {
public:
    // Thing sets this right after adding the component; Trigger dereferences it unchecked, so a
    // target made in another way must set it too.
    std::vector<std::string>* journal = nullptr;
    void Trigger() override { journal->push_back("Trigger:" + gameObject().name()); }
};

class CollisionCheckerTest : public veyran::testing::RuntimeTest {
protected:
    static int Ground() { return engine::LayerMask::NameToLayer("Ground"); }

    // A 2 m box checker at `at`, on the trigger layer so that it never finds itself.
    CollisionChecker* Checker(const std::string& name, const Vector3& at) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        object->transform().SetPosition(at);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        auto* checker = object->AddComponent<CollisionChecker>();
        checker->SetLayer(engine::LayerMask::GetMask("Ground"));
        checker->SetCollider(box);
        // The name is captured by value because the listener outlives this call; the journal is
        // reached through the fixture.
        checker->Collided().AddListener([this, name] { journal.push_back("Collided:" + name); });
        return checker;
    }

    // A half-metre crate-like target on "Ground"; `target` false gives a plain collider.
    engine::GameObject* Thing(const std::string& name, const Vector3& at, bool target = true) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(Ground());
        object->transform().SetPosition(at);
        object->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        if (target) object->AddComponent<JournalTarget>()->journal = &journal;
        return object;
    }

    // Holds the entries of all targets and checkers in the order they happened, which separate
    // lists could not show.
    std::vector<std::string> journal;
};

TEST_F(CollisionCheckerTest, TargetsEnteringTogetherAreEachTriggeredThenReportedInOverlapOrder) {
    Checker("Chute", {0, 0, 0});
    Thing("First", {10, 0, 0});
    Thing("Second", {12, 0, 0});
    Thing("Plain", {0, 0.5f, 0}, false);  // inside from the start, but nothing to trigger
    StepFrames(2);
    EXPECT_TRUE(journal.empty());

    // Second is moved in before First, yet First is expected to be triggered first, so the order
    // of the moves does not decide. At 0.3 either side of the centre, both half-metre boxes lie
    // well inside the checker, which reaches 1 m each way.
    world().Find("Second")->transform().SetPosition({0.3f, 0, 0});
    world().Find("First")->transform().SetPosition({-0.3f, 0, 0});
    StepFrames(1);
    // The overlap returns colliders in the order they entered the world.
    EXPECT_THAT(journal, ElementsAre("Trigger:First", "Collided:Chute", "Trigger:Second", "Collided:Chute"));
}

TEST_F(CollisionCheckerTest, ATargetIsTriggeredOncePerCheckerHoweverOftenItComesBack) {
    CollisionChecker* near = Checker("Near", {0, 0, 0});
    Checker("Far", {20, 0, 0});
    engine::GameObject* log = Thing("Log", {0, 0, 0});
    // Five frames of unbroken overlap must count as one meeting, just as leaving and returning
    // below must not count as a new one.
    StepFrames(5);  // stays inside
    log->transform().SetPosition({10, 0, 0});
    StepFrames(1);
    log->transform().SetPosition({0, 0, 0});
    StepFrames(3);
    EXPECT_THAT(journal, ElementsAre("Trigger:Log", "Collided:Near"));
    EXPECT_TRUE(near->HasTriggered(log->GetComponent<Collision_TriggerObject>()));

    // The record of triggered targets belongs to each checker, so Log is new to Far although Near
    // has already had it.
    log->transform().SetPosition({20, 0, 0});  // the other checker has not met it yet
    StepFrames(2);
    EXPECT_THAT(journal, ElementsAre("Trigger:Log", "Collided:Near", "Trigger:Log", "Collided:Far"));
}

TEST_F(CollisionCheckerTest, TheFirstCheckRunsInTheFrameItStartsAndOnlyTheSearchedLayersCount) {
    CollisionChecker* checker = Checker("Chute", {0, 0, 0});
    engine::GameObject* stray = Thing("Stray", {0, 0, 0});
    // Stray sits in the box but on a layer outside the checker's mask, so only the mask can keep
    // it out of the first result.
    stray->SetLayer(engine::LayerMask::NameToLayer("Actor"));
    Thing("Log", {0, 0, 0});
    StepFrames(1);
    EXPECT_THAT(journal, ElementsAre("Trigger:Log", "Collided:Chute"));

    // Widening the mask brings in Stray alone: Log is still inside but was triggered before, so it
    // adds no second pair of entries.
    checker->SetLayer(engine::LayerMask::GetMask("Ground", "Actor"));  // read at every step
    StepFrames(1);
    EXPECT_THAT(journal, ElementsAre("Trigger:Log", "Collided:Chute", "Trigger:Stray", "Collided:Chute"));
}

TEST_F(CollisionCheckerTest, ADestroyedTargetIsForgottenAndWhatTakesItsPlaceIsANewTarget) {
    CollisionChecker* checker = Checker("Chute", {0, 0, 0});
    engine::GameObject* first = Thing("Log", {0, 0, 0});
    StepFrames(1);
    ASSERT_EQ(checker->triggeredObjects().size(), 1u);

    // Immediate destruction makes sure the object is gone before the next check, which then has to
    // drop its entry from triggeredObjects.
    engine::DestroyImmediate(first);
    StepFrames(1);
    EXPECT_TRUE(checker->triggeredObjects().empty());  // no handle is kept for it

    // Made after the old one's memory is released: it may well reuse it, and must not be taken for it.
    Thing("Log", {0, 0, 0});
    StepFrames(1);
    EXPECT_THAT(journal, ElementsAre("Trigger:Log", "Collided:Chute", "Trigger:Log", "Collided:Chute"));
    EXPECT_EQ(checker->triggeredObjects().size(), 1u);
}

TEST_F(CollisionCheckerTest, DeactivationEndsTheCheckingForGood) {
    CollisionChecker* checker = Checker("Chute", {0, 0, 0});
    StepFrames(1);
    // The object is active again before the next frame, and Log is placed only after that. An
    // empty journal therefore shows that reactivation does not resume the checking.
    checker->gameObject().SetActive(false);
    checker->gameObject().SetActive(true);
    Thing("Log", {0, 0, 0});
    StepFrames(3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(CollisionCheckerTest, ACheckerWithoutABoxSaysSoAndChecksNothing) {
    engine::GameObject* object = engine::GameObject::Create("Boxless");
    // SetCollider is never called and the object has no box of its own, so the checker has nothing
    // to search with. The error must name the object, so that it can be found in a scene.
    object->AddComponent<CollisionChecker>()->SetLayer(engine::LayerMask::GetMask("Ground"));
    Thing("Log", {0, 0, 0});
    StepFrames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "CollisionChecker on \"Boxless\": it has no box collider"));
}

}  // namespace
