/*
 * Checks which trigger and collision messages reach which objects, and at which step. Scenes come
 * from the PhysicsTest helpers, the tests move or change objects between steps, and
 * ContactRecorder components gather what arrives as strings that are compared in order. The
 * recorders fill while frames run, so a change has to be followed by a step before its message can
 * be expected. The trigger tests share one volume and one moving ball, while the parameterised
 * suites repeat ignoring, layer changes and late listeners from each side. The collision tests at
 * the end build their own ground and bodies.
 */
#include "engine/physics/detail/contact_tracker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Physics;

// A static trigger volume at the origin and a kinematic ball that the test moves along x.
class TriggerTest : public PhysicsTest {
protected:
    void SetUp() override {
        volume = Box("Volume", Vector3(0, 0, 0), Vector3(2, 2, 2), Layer("Trigger"), true);
        volumeLog = volume->gameObject().AddComponent<ContactRecorder>();
        // The ball reaches x = -4.75 at most, well short of the volume's face at x = -1, so the
        // first enter in a test comes from a step the test asked for.
        ball = Sphere("Ball", Vector3(-5, 0, 0), 0.25f);
        // A kinematic ball is not pulled down by gravity, so it stays exactly where StepAt puts
        // it.
        ball->gameObject().AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        ballLog = ball->gameObject().AddComponent<ContactRecorder>();
    }

    // Places the ball on the x axis and runs one frame. Calling it again with the same x lets a
    // step pass without motion, which is how tests look for a stay, or for a filter change taking
    // effect.
    void StepAt(float x) {
        ball->transform().SetPosition(Vector3(x, 0, 0));
        StepFrames(1);
    }

    engine::BoxCollider* volume = nullptr;
    engine::SphereCollider* ball = nullptr;
    ContactRecorder* volumeLog = nullptr;
    ContactRecorder* ballLog = nullptr;
};

TEST_F(TriggerTest, EnterStayAndExitArriveAtTheStepsOfArrivingStayingAndLeaving) {
    // Here the ball spans -3.25 to -2.75 and the volume starts at -1, so nothing touches.
    StepAt(-3);
    EXPECT_TRUE(volumeLog->events.empty());
    // Now it spans -0.75 to -0.25, inside the volume. The step of arrival gives an enter alone,
    // without a stay.
    StepAt(-0.5f);
    EXPECT_THAT(volumeLog->events, testing::ElementsAre("TriggerEnter:Ball"));
    EXPECT_THAT(ballLog->events, testing::ElementsAre("TriggerEnter:Volume"));
    // The steps at 0 and 0.5 both leave the ball inside and give one stay each; the step at 3
    // finds it outside and gives the exit alone.
    StepAt(0);
    StepAt(0.5f);
    StepAt(3);
    EXPECT_THAT(volumeLog->events, testing::ElementsAre("TriggerEnter:Ball", "TriggerStay:Ball",
                                                        "TriggerStay:Ball", "TriggerExit:Ball"));
    EXPECT_EQ(ballLog->Count("TriggerStay:Volume"), 2);
    EXPECT_EQ(ballLog->Count("TriggerExit:Volume"), 1);
    // A further step outside must add nothing to the enter, two stays and exit already logged.
    StepAt(3);
    EXPECT_EQ(volumeLog->events.size(), 4u);
}

TEST_F(TriggerTest, AVolumeDeactivatedWhileOccupiedSendsTheExitToTheOccupantOnly) {
    StepAt(0);
    // The ball never moves in this test: the pair ends and starts again only because the volume
    // leaves and rejoins the world.
    volume->gameObject().SetActive(false);
    StepFrames(1);
    EXPECT_THAT(ballLog->events, testing::ElementsAre("TriggerEnter:Volume", "TriggerExit:Volume"));
    // The recorder on the inactive volume hears nothing, so its log still ends at the enter.
    EXPECT_THAT(volumeLog->events, testing::ElementsAre("TriggerEnter:Ball"));
    // The ball is still inside when the volume returns, and that counts as a new arrival: a second
    // enter, not a stay.
    volume->gameObject().SetActive(true);
    StepFrames(1);
    EXPECT_EQ(ballLog->Count("TriggerEnter:Volume"), 2);
}

TEST_F(TriggerTest, DestroyingEitherSideInsideAMessageIsSafe) {
    StepAt(0);
    // The volume is gone at once, between two steps, so volume and volumeLog must not be used from
    // here on.
    engine::DestroyImmediate(&volume->gameObject());
    StepFrames(2);
    EXPECT_EQ(ballLog->Count("TriggerExit:Volume"), 0);  // nothing left to name
    auto* second = Box("Second", Vector3(5, 0, 0), Vector3(2, 2, 2), Layer("Trigger"), true);
    // Destroys the other party from inside the handler, while the step is still handing out
    // messages. The ball carries a recorder of its own, so the sender has to cope with a party
    // that disappears partway through a pair.
    struct Destroyer : engine::Component {
        void OnTriggerEnter(engine::Collider& other) override {
            engine::DestroyImmediate(&other.gameObject());
        }
    };
    second->gameObject().AddComponent<Destroyer>();
    // Taken before the step because ball dangles after it. A Ref can still be asked whether its
    // object exists, which the raw pointer cannot.
    const engine::Ref<engine::GameObject> ballObject(ball->gameObject());
    // The second volume spans x = 4 to 6, so this puts the ball in its middle.
    StepAt(5);
    // Two more steps run with the destroyed pair behind them, so a leftover record of it would be
    // met here.
    StepFrames(2);
    EXPECT_FALSE(ballObject);
}

TEST_F(TriggerTest, TriggersIgnoreFixedCollidersAndIgnoredPairs) {
    // The post has no Rigidbody, which makes it a fixed collider. If fixed colliders set off
    // triggers, volumeLog would name Post in both checks below.
    auto* post = Box("Post", Vector3(-5, 0, 3), Vector3(0.5f, 0.5f, 0.5f));
    post->transform().SetPosition(Vector3(0, 0, 0));  // a fixed collider moved in by code
    // Set before the two ever touch, so the next step must not log even an enter.
    Physics::IgnoreCollision(*volume, *ball);
    StepAt(0);
    EXPECT_TRUE(volumeLog->events.empty());
    // Passing false lifts the ignore. The ball has not moved since, yet the next step reports an
    // enter, because the overlap was not followed while ignored.
    Physics::IgnoreCollision(*volume, *ball, false);
    StepAt(0);
    EXPECT_THAT(volumeLog->events, testing::ElementsAre("TriggerEnter:Ball"));
}

TEST_F(TriggerTest, TheLayerMatrixSilencesTriggers) {
    // The volume is on "Trigger" and the ball on layer 0, "Default", so this one matrix entry
    // covers the pair.
    Physics::IgnoreLayerCollision(Layer("Trigger"), Layer("Default"));
    StepAt(0);
    EXPECT_TRUE(ballLog->events.empty());
    Physics::IgnoreLayerCollision(Layer("Trigger"), Layer("Default"), false);
    StepAt(0);
    EXPECT_THAT(ballLog->events, testing::ElementsAre("TriggerEnter:Volume"));
}

// Whether the pair is un-ignored in the order it was ignored in, or the other way round.
class IgnoreCycleTest : public TriggerTest, public testing::WithParamInterface<bool> {};

TEST_P(IgnoreCycleTest, UnignoringRestoresThePairForBothSidesEveryTime) {
    const bool swapped = GetParam();
    auto* post = Box("Post", Vector3(0, 0, 8), Vector3(1, 1, 1));
    // The ball now takes part in two ignored pairs, and lifting the one with the volume must leave
    // this one in place.
    Physics::IgnoreCollision(*ball, *post);  // an unrelated ignore that must survive
    StepAt(0);
    for (int cycle = 0; cycle < 2; ++cycle) {
        // Each cycle ignores the pair, steps, lifts the ignore and steps again, with the ball at x
        // = 0 throughout. A second cycle shows that the first left nothing behind.
        Physics::IgnoreCollision(*volume, *ball);
        EXPECT_TRUE(Physics::GetIgnoreCollision(*volume, *ball));
        EXPECT_TRUE(Physics::GetIgnoreCollision(*ball, *volume));
        StepAt(0);
        // Lifting the ignore with the arguments reversed has to find the same pair as the call
        // that set it.
        if (swapped)
            Physics::IgnoreCollision(*ball, *volume, false);
        else
            Physics::IgnoreCollision(*volume, *ball, false);
        EXPECT_FALSE(Physics::GetIgnoreCollision(*volume, *ball)) << "cycle " << cycle;
        EXPECT_FALSE(Physics::GetIgnoreCollision(*ball, *volume)) << "cycle " << cycle;
        StepAt(0);
    }
    // Ignoring an occupied volume ends the contact; un-ignoring starts it again.
    const std::vector<std::string> cycles = {"TriggerEnter:Ball", "TriggerExit:Ball", "TriggerEnter:Ball",
                                             "TriggerExit:Ball", "TriggerEnter:Ball"};
    // The first step gives one enter and each of the two cycles adds an exit and an enter, so
    // three enters and two exits. No stay appears because each step follows a change of state.
    EXPECT_EQ(volumeLog->events, cycles);
    EXPECT_EQ(ballLog->Count("TriggerEnter:Volume"), 3);
    EXPECT_EQ(ballLog->Count("TriggerExit:Volume"), 2);
    // Asked in the opposite order to the one it was set in.
    EXPECT_TRUE(Physics::GetIgnoreCollision(*post, *ball));
}

INSTANTIATE_TEST_SUITE_P(Orders, IgnoreCycleTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             // The returned text becomes the last part of the test's name, so it
                             // has to be unique within the suite.
                             return info.param ? "SwappedArguments" : "SameArguments";
                         });

// Which side of the occupied volume changes layer while the two touch.
class LayerMoveTest : public TriggerTest, public testing::WithParamInterface<bool> {};

TEST_P(LayerMoveTest, AColliderMovedToAnotherLayerIsFilteredAgain) {
    const int hitbox = Layer("Hitbox");
    // Hitbox ignores both layers in play, so the contact ends whichever side moves to it: the ball
    // then meets "Trigger", the volume meets "Default".
    Physics::IgnoreLayerCollision(hitbox, Layer("Trigger"));
    Physics::IgnoreLayerCollision(hitbox, Layer("Default"));
    // The two pointer types do not convert to each other, so one side is cast to the base class to
    // give the conditional a common type.
    engine::Collider* mover = GetParam() ? static_cast<engine::Collider*>(volume) : ball;
    // Read before the first change, so that each cycle can put the mover back on its own layer.
    const int home = mover->gameObject().layer();
    StepAt(0);
    // Read after the step, when both objects are at the origin. A probe of radius 0.05 at height
    // 0.2 lies within the ball's 0.25 and within the volume, so only the layer mask decides which
    // of them it finds.
    const Vector3 at = mover->transform().position() + Vector3(0, 0.2f, 0);
    for (int cycle = 0; cycle < 2; ++cycle) {
        mover->gameObject().SetLayer(hitbox);
        // Queries see the new layer at once, before any step.
        EXPECT_THAT(Physics::OverlapSphere(at, 0.05f, engine::LayerMask::GetMask("Hitbox")),
                    testing::ElementsAre(mover));
        // The other collider also covers this point but is on neither of the masks used here, so
        // the result is empty.
        EXPECT_TRUE(Physics::OverlapSphere(at, 0.05f, 1 << home).empty());
        // This step sees the ignored layer and ends the contact; the one after the layer is put
        // back starts it again.
        StepAt(0);
        mover->gameObject().SetLayer(home);
        EXPECT_TRUE(Physics::OverlapSphere(at, 0.05f, engine::LayerMask::GetMask("Hitbox")).empty());
        StepAt(0);
    }
    const std::vector<std::string> cycles = {"TriggerEnter:Ball", "TriggerExit:Ball", "TriggerEnter:Ball",
                                             "TriggerExit:Ball", "TriggerEnter:Ball"};
    EXPECT_EQ(volumeLog->events, cycles);
    EXPECT_EQ(ballLog->Count("TriggerExit:Volume"), 2);
}

INSTANTIATE_TEST_SUITE_P(Sides, LayerMoveTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "VolumeMoves" : "BallMoves";
                         });

TEST_F(TriggerTest, ChildCollidersOfABodyReportToTheBodysObjectToo) {
    // The hand is a trigger without a Rigidbody of its own; as a child of the ball it belongs to
    // the ball's body.
    auto* hand = Sphere("Hand", Vector3(0, 0, 0), 0.1f, 0, true);
    hand->transform().SetParent(&ball->transform(), false);
    hand->transform().SetLocalPosition(Vector3(0, 0, 3));
    // The hand is 3 ahead of the ball along z, so it lands at z = 0, while the ball spans -3.25 to
    // -2.75 and stays clear of the face at -1.
    ball->transform().SetPosition(Vector3(0, 0, -3));  // the hand sits in the volume, the ball does not
    StepFrames(1);
    EXPECT_THAT(ballLog->events, testing::ElementsAre("TriggerEnter:Volume"));
    // The volume is told of the collider that touched it, the hand, and not of the body that
    // carries it.
    EXPECT_THAT(volumeLog->events, testing::ElementsAre("TriggerEnter:Hand"));
}

// A volume and a ball's child trigger (the hand) that overlap from the start, with nobody listening
// until the test gives one object a recorder: the step leaves a pair out while no party would hear
// it, and takes it up afresh once one would.
struct LateListenerCase {
    const char* name;
    const char* listener;  // the object that gets the recorder
    const char* enter;     // what it hears
};

class LateListenerTest : public PhysicsTest, public testing::WithParamInterface<LateListenerCase> {
protected:
    // Builds the same layout as the child collider test above, but with no recorder anywhere. The
    // ball itself never touches the volume; only its hand does.
    void SetUp() override {
        Box("Volume", Vector3(0, 0, 0), Vector3(2, 2, 2), Layer("Trigger"), true);
        auto* ball = Sphere("Ball", Vector3(0, 0, -3), 0.25f);
        ball->gameObject().AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* hand = Sphere("Hand", Vector3(0, 0, 0), 0.1f, 0, true);
        hand->transform().SetParent(&ball->transform(), false);
        hand->transform().SetLocalPosition(Vector3(0, 0, 3));
    }
};

using veyran::testing::PrintTo;

// The suite rests on this distinction: if a plain collider or a rigidbody counted as a hearer, the
// scene would have listeners before any recorder was added.
static_assert(engine::HearsTriggers<ContactRecorder>());
static_assert(!engine::HearsTriggers<engine::BoxCollider>() && !engine::HearsTriggers<engine::Rigidbody>());

TEST_P(LateListenerTest, AListenerThatComesHearsTheOverlapEnterAtTheNextStepAndEachListenerAfterIt) {
    const LateListenerCase& c = GetParam();
    engine::GameObject* listener = world().Find(c.listener);
    // Had the overlap been followed during these steps, the recorder added next would hear a stay
    // first instead of an enter.
    StepFrames(3);  // nobody listens
    auto* first = listener->AddComponent<ContactRecorder>();
    // The first step gives the enter and the second a stay. The name after the colon depends on
    // the listener, so only the start of the stay is matched.
    StepFrames(2);
    EXPECT_THAT(first->events, testing::ElementsAre(c.enter, testing::StartsWith("TriggerStay:")));

    // Once the only listener is gone the pair is dropped again: the next one hears it enter too.
    engine::Destroy(first);
    // Destroy takes effect at the end of a frame, so the old recorder may still be served in the
    // first of these frames; the second runs without a listener, and that drops the pair.
    StepFrames(2);
    auto* second = listener->AddComponent<ContactRecorder>();
    StepFrames(1);
    EXPECT_THAT(second->events, testing::ElementsAre(c.enter));
}

// In the last case the listener is the ball, which touches nothing itself and hears the enter as
// the body of its hand.
INSTANTIATE_TEST_SUITE_P(Listeners, LateListenerTest,
                         testing::Values(LateListenerCase{"TheVolume", "Volume", "TriggerEnter:Hand"},
                                         LateListenerCase{"TheHand", "Hand", "TriggerEnter:Volume"},
                                         LateListenerCase{"TheHandsBody", "Ball", "TriggerEnter:Volume"}),
                         veyran::testing::CaseName());

TEST_F(TriggerTest, CharacterControllersSetOffTriggers) {
    auto* controller = Object("Walker", Vector3(-3, -1, 0))->AddComponent<engine::CharacterController>();
    // The object stands at y = -1, so a centre raised by 1 brings the controller level with the
    // volume at y = 0.
    controller->SetCenter(Vector3(0, 1, 0));
    auto* walkerLog = controller->gameObject().AddComponent<ContactRecorder>();
    // Takes the controller from x = -3 to the middle of the volume. The move happens between
    // steps, and the step after it reports the contact.
    controller->Move(Vector3(3, 0, 0));
    StepFrames(1);
    EXPECT_THAT(walkerLog->events, testing::ElementsAre("TriggerEnter:Volume"));
    EXPECT_EQ(volumeLog->Count("TriggerEnter:Walker"), 1);
}

TEST_F(TriggerTest, MessagesArriveInTheFixedStepAfterItsFixedUpdateCalls) {
    // Logs the callbacks of one object into a vector owned by the test. The pointer starts out
    // null and must be set before the first frame, and no frame may run once the vector is gone.
    struct Order : engine::Component {
        std::vector<std::string>* calls = nullptr;
        void FixedUpdate() override { calls->push_back("FixedUpdate"); }
        void Update() override { calls->push_back("Update"); }
        void OnTriggerEnter(engine::Collider&) override { calls->push_back("TriggerEnter"); }
    };
    std::vector<std::string> calls;
    ball->gameObject().AddComponent<Order>()->calls = &calls;
    // One frame is run and its calls thrown away, so the list below shows a single later frame.
    StepFrames(1);
    calls.clear();
    StepAt(0);
    EXPECT_THAT(calls, testing::ElementsAre("FixedUpdate", "TriggerEnter", "Update"));
    engine::Time::SetTimeScale(0);  // no fixed steps, so no messages
    // The ball leaves and comes back while time stands still, and since no fixed step sees it
    // outside, no exit is sent.
    StepAt(3);
    StepAt(0);
    EXPECT_EQ(ballLog->Count("TriggerExit:Volume"), 0);
}

// ---- collisions -----------------------------------------------------------------------------------

TEST_F(PhysicsTest, ADynamicBodyLandingGetsCollisionMessagesWithTheContact) {
    Ground(0);
    // The underside starts at y = 0.5, half a metre above the ground.
    auto* ball = Sphere("Ball", Vector3(0, 1, 0), 0.5f);
    auto* body = ball->gameObject().AddComponent<engine::Rigidbody>();
    auto* ballLog = ball->gameObject().AddComponent<ContactRecorder>();
    auto* groundLog = world().Find("Ground")->AddComponent<ContactRecorder>();
    // Falling half a metre takes about a third of a second, which leaves the rest of this time for
    // stay messages.
    StepSeconds(1.0f);
    EXPECT_EQ(ballLog->Count("CollisionEnter:Ground"), 1);
    EXPECT_GT(ballLog->Count("CollisionStay:Ground"), 10);
    EXPECT_EQ(groundLog->Count("CollisionEnter:Ball"), 1);
    // Met at the speed of the fall (about 3.1 m/s from half a metre up), not the speed after it.
    EXPECT_GT(ballLog->enterCollision.relativeVelocity.y, 2.5f);
    // Each side gets the other's velocity relative to its own: the ball sees the ground come up at
    // it, the ground sees the ball come down, so the signs are opposite.
    EXPECT_LT(groundLog->enterCollision.relativeVelocity.y, -2.5f);
    // A reference into the recorder, so its values change with the next collision message. The
    // count is asserted first because the lines after it read element 0.
    const engine::Collision& c = ballLog->lastCollision;
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.contactPoints[0].normal.y, 1.0f, 1e-3f);  // from the ground toward the ball
    EXPECT_NEAR(c.contactPoints[0].point.y, 0.0f, 0.01f);
    EXPECT_NEAR(groundLog->lastCollision.contactPoints[0].normal.y, -1.0f, 1e-3f);

    // Made kinematic first, so the ball stays where it is put instead of falling back. At y = 3
    // its underside is at 2.5, clear of the ground, and each side hears one exit.
    body->SetIsKinematic(true);
    body->transform().SetPosition(Vector3(0, 3, 0));
    StepFrames(1);
    EXPECT_EQ(ballLog->Count("CollisionExit:Ground"), 1);
    EXPECT_EQ(groundLog->Count("CollisionExit:Ball"), 1);
}

TEST_F(PhysicsTest, KinematicBodiesAgainstFixedCollidersSendNoCollisions) {
    Ground(0);
    // The crate spans y = -0.1 to 0.9, so it overlaps the ground by 0.1 and the empty log is not
    // for lack of contact.
    auto* crate = Box("Crate", Vector3(0, 0.4f, 0), Vector3(1, 1, 1));
    crate->gameObject().AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* crateLog = crate->gameObject().AddComponent<ContactRecorder>();
    StepFrames(3);
    EXPECT_TRUE(crateLog->events.empty());
}

}  // namespace
}  // namespace physics_test
