/*
 * Checks how an actor's detector turns box overlaps into entries, stays and leaves on trigger
 * volumes. A test places a recording volume and a walker, steps frames so that the detector runs,
 * and reads what the volume noted: the actors it fired for, the actors it was reset for, and the
 * number of stays. The detector remembers which volumes it is inside, while the volume remembers
 * which actors it has fired for, and many cases turn on how these two memories end. Later tests
 * cover the shape and motion of the detection box, its lifetime, a missing box and allocations.
 */
#include "foundation/gameevents/actor_trigger_objects.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/animator.h"
#include "engine/runtime/runtime.h"
#include "presentation/animation/actor_animation.h"
#include "story/activities/minigames.h"
#include "support/allocation_counter.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "trigger_world.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using trigger_test::RecordingVolume;
using trigger_test::TriggerWorld;
using trigger_test::Vector3;
using trigger_test::Walker;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// A walker at kInside overlaps a volume at (0, 1, 0), and one at kOutside, ten units along x, is
// clear of it.
const Vector3 kInside{0, 0, 0};
const Vector3 kOutside{10, 0, 0};

class DetectorTest : public TriggerWorld {};

// Ten frames give one entry and 10 - 1 = 9 stays. Leaving resets the volume for this actor, and
// that reset is what lets the second visit fire.
TEST_F(DetectorTest, StandingStillInsideFiresOnceAndReentryFiresAgain) {
    RecordingVolume* volume = Volume({0, 1, 0});
    EventRecorder exits(volume->triggerExitEvent());
    Walker walker = MakeWalker(kInside);

    StepFrames(10);
    EXPECT_THAT(volume->fired, ElementsAre(walker.actor));
    EXPECT_EQ(volume->stays, 9);  // from the frame after the entry on
    EXPECT_THAT(exits.all(), IsEmpty());

    walker.MoveTo(kOutside);
    // The leave comes in the first of these frames. The other two would show a leave that is
    // reported again.
    StepFrames(3);
    EXPECT_THAT(exits.all(), ElementsAre(volume));  // at the first frame without overlap, once
    EXPECT_THAT(volume->resets, ElementsAre(walker.actor));

    walker.MoveTo(kInside);
    StepFrames(2);
    EXPECT_THAT(volume->fired, ElementsAre(walker.actor, walker.actor));
}

TEST_F(DetectorTest, VolumeThatIsNotResettableFiresOnceButReportsEveryLeave) {
    RecordingVolume* volume = Volume({0, 1, 0});
    volume->SetResettable(false);
    EventRecorder exits(volume->triggerExitEvent());
    Walker walker = MakeWalker(kInside);

    // The walker starts inside, so the first move changes nothing. Each round is one entry and one
    // leave, which gives three exit events, but without a reset the volume fires for the first
    // entry alone.
    for (int visit = 0; visit < 3; ++visit) {
        walker.MoveTo(kInside);
        StepFrames(2);
        walker.MoveTo(kOutside);
        StepFrames(2);
    }
    EXPECT_THAT(volume->fired, ElementsAre(walker.actor));
    EXPECT_THAT(volume->resets, IsEmpty());
    EXPECT_EQ(exits.count(), 3u);
}

// Behaviours come and go with the actor's forms: a detector taken off and given back keeps its box.
TEST_F(DetectorTest, ADetectorRemovedAndAddedAgainStillFindsVolumes) {
    RecordingVolume* volume = Volume({0, 1, 0});
    Walker walker = MakeWalker(kOutside);
    StepFrames(1);
    walker.actor->RemoveBehaviour(walker.detector);
    StepFrames(1);
    // The box has to outlive the removal, or the detector would come back with nothing to overlap
    // volumes with.
    ASSERT_NE(walker.detector->boxCollider(), nullptr);
    walker.actor->AddBehaviour(walker.detector);
    walker.MoveTo(kInside);
    StepFrames(2);
    EXPECT_THAT(volume->fired, ElementsAre(walker.actor));

    // The reference turns false once its object is destroyed, so it can be tested afterwards, when
    // the raw box pointer could no longer be used.
    engine::Ref<engine::GameObject> box(&walker.box->gameObject());
    engine::Destroy(&walker.detector->gameObject());
    StepFrames(1);
    EXPECT_FALSE(box);  // it still goes with its actor
}

// The volume's memory is kept per actor, so firing for the first walker does not block the second.
// The offsets of 0.3 to either side keep both within reach.
TEST_F(DetectorTest, TwoActorsEachFireTheVolumeOnce) {
    RecordingVolume* volume = Volume({0, 1, 0});
    Walker first = MakeWalker({0.3f, 0, 0}, {}, {1, 2, 1}, "First");
    Walker second = MakeWalker({-0.3f, 0, 0}, {}, {1, 2, 1}, "Second");

    StepFrames(5);
    EXPECT_THAT(volume->fired, ElementsAre(first.actor, second.actor));
    EXPECT_TRUE(volume->HasTriggeredFor(first.actor));
    EXPECT_TRUE(volume->HasTriggeredFor(second.actor));
}

TEST_F(DetectorTest, VolumeWithTwoOverlappingCollidersIsAskedTwiceAndFiresOnce) {
    RecordingVolume* volume = Volume({0, 1, 0});
    auto* secondCollider = volume->gameObject().AddComponent<engine::BoxCollider>();
    secondCollider->SetIsTrigger(true);
    secondCollider->SetCenter({0.2f, 0, 0});
    Walker walker = MakeWalker(kInside);

    StepFrames(1);
    // The overlap finds the volume once through each collider, and each hit asks on the entry
    // frame. The second hit neither fires again nor adds a second entry to currentObjects().
    EXPECT_EQ(volume->canTriggerCalls, 2);
    EXPECT_THAT(volume->fired, ElementsAre(walker.actor));
    StepFrames(2);
    EXPECT_EQ(volume->canTriggerCalls, 2);  // stays ask nothing
    EXPECT_THAT(walker.detector->currentObjects(), ElementsAre(volume));
}

TEST_F(DetectorTest, DeactivatedVolumeIsLeftAtTheNextFrame) {
    RecordingVolume* volume = Volume({0, 1, 0});
    EventRecorder exits(volume->triggerExitEvent());
    Walker walker = MakeWalker(kInside);
    StepFrames(2);

    // A volume that is switched off still exists, so it is told of the leave and reset, unlike a
    // destroyed one.
    volume->gameObject().SetActive(false);
    StepFrames(1);
    EXPECT_THAT(exits.all(), ElementsAre(volume));
    EXPECT_THAT(volume->resets, ElementsAre(walker.actor));
    EXPECT_THAT(walker.detector->currentObjects(), IsEmpty());
}

// The volume's memory is gone after the frame of its destruction: a leave reported to it would be a
// call on freed memory (the sanitizer build catches that), and its exit event would be heard here.
TEST_F(DetectorTest, VolumeDestroyedWhileInsideIsDroppedWithoutACall) {
    RecordingVolume* doomed = Volume({0, 1, 0}, {2, 2, 2}, "Doomed");
    RecordingVolume* other = Volume({0, 1, 0}, {2, 2, 2}, "Other");
    EventRecorder doomedExits(doomed->triggerExitEvent());
    Walker walker = MakeWalker(kInside);
    StepFrames(2);

    engine::Destroy(&doomed->gameObject());
    StepFrames(1);  // destroyed at the end of this frame
    StepFrames(3);
    EXPECT_THAT(doomedExits.all(), IsEmpty());
    EXPECT_THAT(walker.detector->currentObjects(), ElementsAre(other));
    // The first frame is the entry and the remaining 1 + 1 + 3 = 5 frames are stays, so the loss
    // of one volume interrupts nothing for the other.
    EXPECT_EQ(other->stays, 5);

    walker.MoveTo(kOutside);
    StepFrames(1);
    EXPECT_THAT(other->resets, ElementsAre(walker.actor));
}

TEST_F(DetectorTest, VolumeThatDestroysItselfOnEntryIsNeverToldOfTheLeave) {
    RecordingVolume* coin = Volume({0, 1, 0});
    EventRecorder exits(coin->triggerExitEvent());
    // Destruction waits for the end of the frame, so the volume is still valid while the entry is
    // handled and gone before the walker moves away.
    coin->triggerEvent().AddListener([](TriggerObject* const& v) { engine::Destroy(&v->gameObject()); });
    Walker walker = MakeWalker(kInside);

    StepFrames(3);
    walker.MoveTo(kOutside);
    StepFrames(2);
    EXPECT_THAT(exits.all(), IsEmpty());
    EXPECT_THAT(walker.detector->currentObjects(), IsEmpty());
}

// With address-keyed memory a new actor could inherit a destroyed one's place in the volume's set
// and be refused; handles never alias.
TEST_F(DetectorTest, ActorDestroyedInsideIsForgottenAndLaterActorsFire) {
    RecordingVolume* volume = Volume({0, 1, 0});
    // Without resets, a remembered actor stays refused for good, so a new actor mistaken for an
    // old one would show up as a missing firing.
    volume->SetResettable(false);
    EventRecorder exits(volume->triggerExitEvent());

    std::vector<Actor*> fired;
    // Each round runs four frames: the entry, a stay, a stay in the frame that ends with the
    // destruction, and one without the actor. Four rounds give four firings and 4 * 2 = 8 stays.
    for (int i = 0; i < 4; ++i) {
        Walker walker = MakeWalker(kInside);
        StepFrames(2);
        fired.push_back(walker.actor);
        engine::Destroy(walker.object);
        StepFrames(2);
    }
    EXPECT_EQ(volume->fired, fired);
    EXPECT_THAT(exits.all(), IsEmpty());
    EXPECT_EQ(volume->stays, 8);  // two each: the frame after entry and the frame of the destruction
}

// A refused entry still counts as an entry. The detector goes on holding the volume as current, so
// the end of the minigame alone brings no new attempt, and the actor has to leave and come back.
TEST_F(DetectorTest, ActorThatEnteredDuringAMinigameDoesNotFireWhenItEnds) {
    RecordingVolume* volume = Volume({0, 1, 0});
    volume->SetCanTriggerInMinigames(false);
    engine::GameObject* minigameObject = engine::GameObject::Create("Race");
    Minigames::StartMinigame(minigameObject->AddComponent<Minigame>());
    Walker walker = MakeWalker(kInside);

    StepFrames(3);
    EXPECT_THAT(volume->fired, IsEmpty());
    engine::Destroy(minigameObject);
    StepFrames(3);
    EXPECT_FALSE(Minigames::inMinigame());
    EXPECT_THAT(volume->fired, IsEmpty());  // the entry was seen already

    walker.MoveTo(kOutside);
    // This frame outside is needed: with both moves in one frame, the detector would see an
    // unbroken overlap and no new entry.
    StepFrames(1);
    walker.MoveTo(kInside);
    StepFrames(1);
    EXPECT_THAT(volume->fired, ElementsAre(walker.actor));
}

// The detection box is the authored box shrunk to 0.45 of its size on each axis, centred on its own
// offset carried by its transform, turned with it, and not scaled by it.
struct ReachCase {
    const char* name;
    Vector3 boxScale;
    Vector3 boxEuler;
    Vector3 volumeCentre;  // of a 2 cm volume
    bool detected;
};

class DetectorReachTest : public TriggerWorld, public ::testing::WithParamInterface<ReachCase> {};

// A box of size 2 reaches 2 * 0.45 = 0.9 from its middle to each side, and the tiny volume adds
// half of 0.02. Centres up to about 0.91 away are therefore found, so 0.87 is a hit and 0.93 is a
// miss.
TEST_P(DetectorReachTest, DetectsVolumesWithinTheShrunkBox) {
    const ReachCase& c = GetParam();
    RecordingVolume* volume = Volume(c.volumeCentre, {0.02f, 0.02f, 0.02f});
    // A box of size (2, 2, 2) whose centre offset (0, 1, 0) puts its middle at (0, 1, 0).
    Walker walker = MakeWalker({0, 0, 0}, {}, {2, 2, 2});
    walker.box->transform().SetLocalScale(c.boxScale);
    walker.box->transform().SetLocalEulerAngles(c.boxEuler);
    // Undoes the scale on the offset: at scale 3 the local offset is 1/3, and 3 * 1/3 = 1. A turn
    // about y does not move the middle either, so each case varies just the size or the direction
    // of the box.
    walker.box->SetCenter({0, 1.0f / c.boxScale.y, 0});  // keeps the middle at (0, 1, 0)

    StepFrames(1);
    EXPECT_EQ(volume->fired.size(), c.detected ? 1u : 0u);
}

// A box that grew with scale 3 would reach 2.7 and find the volume at 1.2. Turned by 45 degrees,
// the box reaches 0.9 * 1.414 = 1.27 along x, so 1.2 is a hit, while the corner (0.85, 0.85) now
// lies 1.20 out along one of the box's own axes and is missed. The case at y = 1.87 is 0.87 above
// the middle at y = 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectorReachTest,
    ::testing::Values(ReachCase{"InsideAlongX", {1, 1, 1}, {0, 0, 0}, {0.87f, 1, 0}, true},
                      ReachCase{"BeyondShrunkEdgeAlongX", {1, 1, 1}, {0, 0, 0}, {0.93f, 1, 0}, false},
                      ReachCase{"InsideAlongY", {1, 1, 1}, {0, 0, 0}, {0, 1.87f, 0}, true},
                      ReachCase{"BeyondShrunkEdgeAlongZ", {1, 1, 1}, {0, 0, 0}, {0, 1, -0.93f}, false},
                      ReachCase{"ScaleDoesNotGrowTheBox", {3, 3, 3}, {0, 0, 0}, {1.2f, 1, 0}, false},
                      ReachCase{"CornerOfAnUnturnedBox", {1, 1, 1}, {0, 0, 0}, {0.85f, 1, 0.85f}, true},
                      ReachCase{"TurnedBoxMissesThatCorner", {1, 1, 1}, {0, 45, 0}, {0.85f, 1, 0.85f}, false},
                      ReachCase{
                          "TurnedBoxReachesAlongItsDiagonal", {1, 1, 1}, {0, 45, 0}, {1.2f, 1, 0}, true}),
    veyran::testing::CaseName());

TEST_F(DetectorTest, DetectionBoxFollowsTheAnimatedModelAtFixedSteps) {
    RecordingVolume* volume = Volume({5, 1, 0});
    engine::Animator* animator = nullptr;
    // The callback adds the animation to the behaviour list while the walker is being put
    // together, so the actor has it from the start.
    Walker walker = MakeWalker(kInside, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
        engine::GameObject* model = engine::GameObject::Create("Model");
        model->transform().SetParent(&object.transform(), false);
        animator = model->AddComponent<engine::Animator>();
        auto* animation = object.AddComponent<Actor_Animation>();
        animation->SetAnimator(animator);
        list.push_back(animation);
    });

    // The model has drifted from the body (root motion, a lunge); the volume is where the model is.
    animator->transform().SetPosition({5, 0, 0});
    animator->transform().SetEulerAngles({0, 90, 0});
    StepFrames(2);
    // The box no longer hangs under the actor, so it moves only when its pose is set from the
    // model. The actor itself is still at x = 0, out of reach of the volume at x = 5, so the
    // firing proves that the box followed the model.
    EXPECT_EQ(walker.box->transform().parent(), nullptr);
    EXPECT_NEAR(walker.box->transform().position().x, 5, 1e-4);
    EXPECT_NEAR(walker.box->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_THAT(volume->fired, ElementsAre(walker.actor));
}

TEST_F(DetectorTest, DetectionBoxGoesWithTheActor) {
    Walker plain = MakeWalker(kInside, {}, {1, 2, 1}, "Plain");
    Walker animated =
        MakeWalker(kOutside, [](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            auto* animation = object.AddComponent<Actor_Animation>();
            animation->SetAnimator(object.AddComponent<engine::Animator>());
            list.push_back(animation);
        });
    StepFrames(1);
    engine::Ref<engine::GameObject> plainBox(&plain.box->gameObject());
    engine::Ref<engine::GameObject> detachedBox(&animated.box->gameObject());
    // Destroying an object takes its children along, but this box has no parent, so its removal
    // needs a step of its own. The assertion makes sure that this case is really the one tested.
    ASSERT_EQ(animated.box->transform().parent(), nullptr);

    engine::Destroy(plain.object);
    engine::Destroy(animated.object);
    StepFrames(1);
    EXPECT_FALSE(plainBox);
    EXPECT_FALSE(detachedBox);  // no orphan left behind in the scene
}

TEST_F(DetectorTest, MissingDetectionBoxIsReportedAndDetectsNothing) {
    RecordingVolume* volume = Volume({0, 1, 0});
    engine::GameObject* object = engine::GameObject::Create("Boxless");
    {
        // Put together by hand because MakeWalker supplies a box. The inner scope closes the batch
        // only after the actor has been given its detector, and before the first frame runs.
        engine::CreationBatch batch(world());
        auto* actor = object->AddComponent<Actor>();
        auto* detector = object->AddComponent<Actor_TriggerObjects>();
        actor->SetActorBehaviours({detector});
    }
    StepFrames(3);
    EXPECT_THAT(volume->fired, IsEmpty());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Actor_TriggerObjects on \"Boxless\" has no detection box"));
}

TEST_F(DetectorTest, DetectionAllocatesNothingInSteadyState) {
    RecordingVolume* first = Volume({0, 1, 0});
    Volume({0.5f, 1, 0});
    Walker walker = MakeWalker(kInside);
    StepFrames(3);
    // One entry and two stays in three frames: the detector has settled, and first-time growth of
    // its containers is behind it before counting starts.
    ASSERT_EQ(first->stays, 2);

    veyran::testing::AllocationCounter counter;
    // Calling the detector directly keeps the allocations of the rest of the frame out of the
    // count. The second volume makes each pass handle more than one overlap.
    for (int i = 0; i < 20; ++i) walker.detector->UpdateBehaviour();
    EXPECT_EQ(counter.count(), 0);
}

}  // namespace
