/*
 * Checks free running, in which the hero leaps onto wall points, balance poles and swing poles,
 * moves between them by jump links or by the stick, and drops off. The fixture builds a hero with
 * handmade input, and the tests place elements, press buttons and step frames. A leap makes its
 * target the current element at once but counts as being on it only at arrival, after which input
 * is ignored for 0.15 s. While free running he holds a movement, rotation, gravity and camera
 * request, so much of the checking is that each way out gives them back and frees the element.
 */
#include "player/traversal/actor_free_running.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/damage_info.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_sniff.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/cam_behav_free_running.h"
#include "player/camera/camera_source.h"
#include "player/camera/legacy_rig_world.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/character_world.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "player/multiplayer/actor_multiplayer_tether.h"
#include "player/traversal/actor_ledge_grab.h"
#include "player/traversal/free_run_balance_pole.h"
#include "player/traversal/free_run_landing_point.h"
#include "player/traversal/free_run_swing_pole.h"
#include "player/traversal/free_run_wall_point.h"
#include "presentation/animation/anim_events_actor.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/button_prompt.h"
#include "story/missions/missions.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// Compares by component, by default to a millimetre, so a failure names the axis that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The hero on a floor with free running, his input (written by the tests), prompts, a teleport, a
// health and a sniff (for a gate). A wall stands at z = 3 to 4; elements are small trigger spheres
// on "FreeRunning". The search centre is a child one metre above his feet.
class FreeRunningTest : public movement_test::CharacterWorld {
protected:
    void SetUp() override {
        Floor();
        // The wall is 10 m wide and reaches from the floor to 6 m. Elements placed at z = 2.8 hang
        // 0.2 m in front of its face.
        Box("Wall", {0, 3, 3.5f}, {10, 6, 1});
    }
    // Shutting the world down ends free running, which still calls the tests' listeners.
    void TearDown() override { runtime.reset(); }
    // Listeners record here: they outlive the test body.
    std::vector<std::string> order;

    // The flags `climber`, `secondPlayer` and `olderRig` are read in here, so a test sets them
    // before the call. Elements made beforehand are already found when it returns, because it
    // steps five frames.
    void Build(const Vector3& feet = {0, 0, 0}, bool animEvents = true, bool cameraRig = false) {
        hero = MakeCharacter(feet, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            character = sets.character;
            prompts = object.AddComponent<Actor_ButtonPrompt>();
            teleport = object.AddComponent<Actor_Teleport>();
            health = object.AddComponent<Actor_HealthAndDeath>();
            sniff = object.AddComponent<Actor_Sniff>();
            ledgeGrab = object.AddComponent<Actor_LedgeGrab>();
            if (climber) veyran::testing::AuthorLedgeGrab(object, *ledgeGrab);
            freeRunning = object.AddComponent<Actor_FreeRunning>();
            engine::GameObject* checkPoint = engine::GameObject::Create("Check Point");
            checkPoint->transform().SetParent(&object.transform(), false);
            checkPoint->transform().SetLocalPosition({0, 1, 0});
            freeRunning->SetCheckPoint(checkPoint);
            // Twelve metres takes in the elements ten metres away used below: from the search
            // centre, one metre up, they are about 10.05 m off. The one at 30 m stays out of
            // reach.
            freeRunning->SetFirstGrabRadius(12);
            freeRunning->SetWallPointGrabRadius(4);
            freeRunning->SetBalancePoleGrabRadius(4);
            // Up and down again over the leap, peaking at one fifth of a metre: five metres of lift.
            freeRunning->SetMoveGrabCurveVertical(
                engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}));
            // Without this object free running has no source for the swing-pole launch signal,
            // which is a case of its own below.
            if (animEvents) {
                launcher = engine::GameObject::Create("Model")->AddComponent<AnimEvents_Actor>();
                freeRunning->SetAnimEventsActor(launcher);
            }
            list.insert(list.end(), {sets.input, prompts, teleport, health, sniff, ledgeGrab, freeRunning});
            if (secondPlayer) {
                list.push_back(object.AddComponent<Actor_Player>());
                tether = object.AddComponent<Actor_MultiplayerTether>();
                tether->SetWarningRadius(10);
                tether->SetTeleportRadius(20);
                list.push_back(tether);
            }
            if (olderRig) {
                older = camera_test::AddLegacyRig(object, "Hero Older");
                olderShot = engine::GameObject::Create("Free-run Shot")->AddComponent<CamBehav_FreeRunning>();
                olderMarkers = camera_test::MakeMarkers("Free-run Shot", {0, 0, 0});
                camera_test::Frame(*olderShot, olderMarkers);
                older.rig->SetCameraBehaviours({olderShot});
                list.push_back(older.rig);
            }
            if (cameraRig) {
                rig = object.AddComponent<Actor_Camera2>();
                yawRotator = engine::GameObject::Create("Yaw Rotator");
                rig->SetYawRotator(yawRotator);
                rig->SetCameraHolder(engine::GameObject::Create("Camera Holder"));
                list.push_back(rig);
            }
        });
        StepFrames(5);  // the action sets start and the hero settles on the floor
    }

    // The sphere is a trigger, so the element can be found by a search without standing in the
    // hero's way. A yaw of 0 faces +z, 90 faces +x.
    template <class Kind>
    Kind* Element(const char* name, const Vector3& position, float yaw = 0) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(Layer("FreeRunning"));
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles({0, yaw, 0});
        auto* sphere = object->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.25f);
        sphere->SetIsTrigger(true);
        return object->AddComponent<Kind>();
    }

    // The button is down for exactly one frame. The release is written without a step and takes
    // effect in the next one, so two presses in a row cost two frames.
    void Press(Corvo::Common::Input::InputButton& button) {
        button.UpdateButton(true);
        StepFrames(1);
        button.UpdateButton(false);
    }
    void Jump() { Press(character->jump); }
    void Dodge() { Press(character->dodge); }
    void Stick(const Vector2& axis) {
        character->moveAxis.SetAxisRaw(axis);
        StepFrames(1);
        // Back to rest after one frame, so one call asks for one move.
        character->moveAxis.SetAxisRaw({0, 0});
    }
    // Steps until the hero sits on an element; the seconds it took, or -1.
    float SecondsUntilOnElement() {
        // Gives up after 200 frames. The -1 then fails the callers' greater-than-zero checks
        // instead of passing for a very short leap.
        const int frames = StepUntil([&] { return freeRunning->onElement(); }, 200);
        return frames < 0 ? -1 : frames * kFrame;
    }
    // Jumps onto the hovered element and waits past the input delay.
    void BeginOn(FreeRunElement* element) {
        // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
        ASSERT_EQ(freeRunning->hoverElement(), element);
        Jump();
        ASSERT_GT(SecondsUntilOnElement(), 0);
        ASSERT_EQ(freeRunning->currentElement(), element);
        // Longer than the 0.15 s during which a fresh arrival ignores input, so the next press
        // counts.
        StepSeconds(0.2f);
    }
    Vector3 Feet() const { return hero.position(); }

    static constexpr float kFrame = veyran::testing::RuntimeTest::kFrame;

    movement_test::Character hero;
    InputSystem_Character* character = nullptr;
    Actor_ButtonPrompt* prompts = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Sniff* sniff = nullptr;
    Actor_LedgeGrab* ledgeGrab = nullptr;
    Actor_FreeRunning* freeRunning = nullptr;
    AnimEvents_Actor* launcher = nullptr;
    Actor_Camera2* rig = nullptr;
    engine::GameObject* yawRotator = nullptr;  // turned by the rig to the camera's heading
    bool olderRig = false;  // Build gives him the older rig too, holding its free-running shot
    camera_test::LegacyRig older;
    camera_test::Markers olderMarkers;
    CamBehav_FreeRunning* olderShot = nullptr;
    bool secondPlayer = false;  // Build makes him a player with the tether (make the lead first)
    bool climber = false;       // Build authors his ledge grab, which then catches ledges
    Actor_MultiplayerTether* tether = nullptr;
};

// ---- beginning ------------------------------------------------------------------------------------------

TEST_F(FreeRunningTest, NearAnElementThePromptShowsAndJumpLeapsOntoIt) {
    // The element hangs 2.8 m ahead and 2 m up, within reach of a first grab. The test follows one
    // whole beginning: prompt, press, leap, arrival and the settled camera.
    auto* wall = Element<FreeRun_WallPoint>("Wall Point", {0, 2, 2.8f});
    Build();
    ASSERT_EQ(freeRunning->hoverElement(), wall);
    ButtonPrompt* prompt = freeRunning->beginButtonPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->tag(), "Start Free Running");
    EXPECT_EQ(prompt->buttonID(), "Character.Jump");
    EXPECT_EQ(prompt->priorityLevel(), ButtonPromptPriorityLevel::FreeRunning);
    EXPECT_EQ(prompts->currentButtonPrompt(), prompt);
    EXPECT_FALSE(freeRunning->freeRunning());

    EventRecorder<FreeRunElement*> arrived(freeRunning->arriveAtElementEvent());
    EventRecorder<FreeRunElement*> began(freeRunning->beginMoveToElementEvent());
    Jump();
    // Free running begins with the press and not with the arrival: the gate is held and the
    // requests exist while he is still in the air.
    EXPECT_TRUE(freeRunning->freeRunning());  // from the frame of the press
    EXPECT_TRUE(freeRunning->actor()->gates().Holds(GateState::FreeRunning));
    EXPECT_FALSE(freeRunning->onElement());
    ASSERT_NE(freeRunning->movementSource(), nullptr);
    EXPECT_EQ(freeRunning->movementSource()->priorityLevel(), MovementPriorityLevel::FreeRunning);
    // An override replaces his normal motion instead of adding to it, so walking cannot bend the
    // leap.
    EXPECT_EQ(freeRunning->movementSource()->motionType(), MovementSource::MotionType::Override);
    ASSERT_NE(freeRunning->rotationSource(), nullptr);
    EXPECT_EQ(freeRunning->rotationSource()->priorityLevel(), RotationPriorityLevel::FreeRunning);
    EXPECT_NE(freeRunning->gravityFreeze(), nullptr);
    CameraSource* camera = freeRunning->cameraSource();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->priorityLevel(), CameraPriorityLevel::FreeRunning);
    EXPECT_TRUE(camera->fadingIn());
    // It starts seven metres off along the ground direction of its yaw, in the (cos, 0, sin)
    // convention of the angle-to-direction helper, and closes in from there.
    const float yaw = freeRunning->currentCameraRotation() * engine::math::kDeg2Rad;
    ExpectNear(camera->position, Feet() - 7.0f * Vector3(std::cos(yaw), 0, std::sin(yaw)));
    StepFrames(1);
    EXPECT_EQ(freeRunning->beginButtonPrompt(), nullptr);

    ASSERT_GT(SecondsUntilOnElement(), 0);
    EXPECT_EQ(began.count(), 0);  // a first grab leaves no element behind
    ASSERT_EQ(arrived.count(), 1);
    EXPECT_EQ(arrived.last(), wall);
    EXPECT_TRUE(wall->occupied());
    StepFrames(10);  // held at the grab pose: no gravity, no collisions, no snapping down
    // Ten frames after arrival he has not moved, which needs the gravity freeze and the override
    // to outlast the leap.
    ExpectNear(Feet(), {0, 2, 2.8f});
    EXPECT_FALSE(hero.controller->snapToGround());
    EXPECT_FALSE(hero.mover->collidersEnabled());
    // The difference is taken as an angle, so 359.5 counts as half a degree off and not as a full
    // turn.
    EXPECT_NEAR(engine::math::DeltaAngle(hero.mover->currentYawAngle(), 0), 0, 1);

    // The camera settles ten metres behind and four above, looking along the wall's yaw + 10.
    StepSeconds(1);
    EXPECT_NEAR(freeRunning->currentCameraRotation(), 10, 1e-3f);
    // The offset of ten metres back is turned by the wall's yaw of 0 plus 10 degrees. The height
    // of four metres is added after the turn.
    const Vector3 behind = engine::math::YawRotation(10) * Vector3(0, 0, -10);
    ExpectNear(camera->position, Feet() + behind + Vector3(0, 4, 0), 0.01f);
    // The dot product of two unit quaternions is 1 when they are the same rotation; the camera
    // pitches 10 degrees and turns 10.
    EXPECT_NEAR(glm::dot(camera->rotation, engine::math::Euler(10, 10, 0)), 1, 1e-4f);
    EXPECT_FLOAT_EQ(camera->weight, 1);
}

struct FirstGrabCase {
    const char* name;
    // A function rather than a finished element, because the element can be made only once the
    // test's world exists.
    std::function<FreeRunElement*(FreeRunningTest&)> make;  // ten metres from the hero
    float seconds;
};

class FreeRunningFirstGrabTest : public FreeRunningTest, public ::testing::WithParamInterface<FirstGrabCase> {
public:
    // Public so that the case functions, which are not members, can reach the protected Element
    // through it.
    template <class Kind>
    FreeRunElement* Make() {
        return Element<Kind>("Far", {-10, 0, 0}, 90);
    }
};

// Ten metres at twenty metres a second give 0.5 s. The swing pole takes 0.35 s over the same way,
// 0.7 of that time. Two frames of slack cover the press and the arrival.
TEST_P(FreeRunningFirstGrabTest, AFirstGrabTravelsAtTwentyMetresASecond) {
    FreeRunElement* element = GetParam().make(*this);
    Build();
    ASSERT_EQ(freeRunning->hoverElement(), element);
    Jump();
    EXPECT_NEAR(SecondsUntilOnElement(), GetParam().seconds, 2 * kFrame);
    ExpectNear(Feet(), element->GetGrabPosition());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FreeRunningFirstGrabTest,
    ::testing::Values(
        FirstGrabCase{"OntoABalancePole",
                      [](FreeRunningTest& t) {
                          // The cast holds because these cases are run by this fixture alone.
                          return static_cast<FreeRunningFirstGrabTest&>(t).Make<FreeRun_BalancePole>();
                      },
                      0.5f},
        FirstGrabCase{"OntoASwingPoleFaster",
                      [](FreeRunningTest& t) {
                          return static_cast<FreeRunningFirstGrabTest&>(t).Make<FreeRun_SwingPole>();
                      },
                      0.35f}),
    veyran::testing::CaseName());

TEST_F(FreeRunningTest, TheSearchSkipsLandingPointsRefusedAndOccupiedElements) {
    // Distances are measured from the search centre at (0, 1, 0): the landing point is 1.41 m
    // away, Refused 1.5 m, Taken 2 m and Free 2.97 m. The farthest wins because the three nearer
    // ones are each ruled out for a different reason.
    Element<FreeRun_LandingPoint>("Landing", {0, 0, 1});  // nearest of all, but never a start
    auto* refused = Element<FreeRun_WallPoint>("Refused", {0, 1, 1.5f});
    auto* taken = Element<FreeRun_WallPoint>("Taken", {0, 1, 2});
    auto* free = Element<FreeRun_WallPoint>("Free", {0, 2, 2.8f});
    refused->SetDisallowJumpOn(true);
    engine::GameObject* other = engine::GameObject::Create("Other");
    taken->Occupy(other->AddComponent<Actor>());
    Build();
    EXPECT_EQ(freeRunning->hoverElement(), free);

    // Leaving makes it usable again, and at 2 m it beats Free; the search runs anew, so one frame
    // is enough.
    taken->Leave();
    StepFrames(1);
    EXPECT_EQ(freeRunning->hoverElement(), taken);  // the nearest usable one wins
}

// The forced element is beyond the 12 m first-grab radius, refuses jumps and is occupied, so the
// ordinary search would reject it three times over. Clearing the zone brings the ordinary search
// back a frame later.
TEST_F(FreeRunningTest, AJumpOnZonesElementIsTakenWhateverItsDistanceFlagOrOccupant) {
    Element<FreeRun_WallPoint>("Near", {0, 2, 2.8f});
    auto* forced = Element<FreeRun_BalancePole>("Far Away", {30, 0, 0});
    forced->SetDisallowJumpOn(true);
    engine::GameObject* other = engine::GameObject::Create("Other");
    forced->Occupy(other->AddComponent<Actor>());
    Build();
    freeRunning->SetJumpOnElementFromZone(forced);
    StepFrames(1);
    EXPECT_EQ(freeRunning->hoverElement(), forced);
    freeRunning->SetJumpOnElementFromZone(nullptr);
    StepFrames(1);
    EXPECT_NE(freeRunning->hoverElement(), forced);
}

struct GateCase {
    const char* name;
    // Called with true to put the sibling into its busy state and with false to end it.
    std::function<void(FreeRunningTest&, bool)> set;
};

// Hands out the protected siblings, since the case functions are not members of the fixture.
class FreeRunningGateTest : public FreeRunningTest, public ::testing::WithParamInterface<GateCase> {
public:
    Actor_Teleport* Teleport() { return teleport; }
    Actor_Sniff* Sniff() { return sniff; }
    Actor_LedgeGrab* LedgeGrab() { return ledgeGrab; }
    Actor_HealthAndDeath* Health() { return health; }
};

TEST_P(FreeRunningGateTest, NothingBeginsWhileABusySiblingSaysSo) {
    auto* wall = Element<FreeRun_WallPoint>("Wall Point", {0, 2, 2.8f});
    // Set before Build, which then sets up the ledge grab so that it can really catch a ledge.
    climber = true;
    Build();
    GetParam().set(*this, true);
    // The element is in reach during this press, so the sibling's state is what stops the start.
    Jump();
    EXPECT_FALSE(freeRunning->freeRunning());
    EXPECT_EQ(freeRunning->beginButtonPrompt(), nullptr);

    GetParam().set(*this, false);
    // Gives the search a frame to pick the element again before the jump.
    StepFrames(1);
    EXPECT_EQ(freeRunning->hoverElement(), wall);
    Jump();
    EXPECT_TRUE(freeRunning->freeRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Siblings, FreeRunningGateTest,
    ::testing::Values(GateCase{"Teleporting",
                               [](FreeRunningTest& t, bool on) {
                                   veyran::testing::SetTeleporting(
                                       *static_cast<FreeRunningGateTest&>(t).Teleport(), on);
                               }},
                      // A real hop onto a ledge just ahead, short of the wall point.
                      GateCase{"GrabbingALedge",
                               [](FreeRunningTest& t, bool on) {
                                   veyran::testing::SetLedgeGrabbing(
                                       *static_cast<FreeRunningGateTest&>(t).LedgeGrab(), on);
                               }},
                      GateCase{"Dead",
                               [](FreeRunningTest& t, bool on) {
                                   veyran::testing::SetDead(*static_cast<FreeRunningGateTest&>(t).Health(),
                                                            on);
                               }}),
    veyran::testing::CaseName());

// ---- leaping along the links ----------------------------------------------------------------------------

TEST_F(FreeRunningTest, JumpLeapsAlongTheLinkInFourTenthsOfASecondWithAnArc) {
    // The two poles are 3 m apart at the same height, so any rise during the leap comes from the
    // vertical curve. Jump follows the link set by SetJumpPoint and needs no stick.
    auto* first = Element<FreeRun_BalancePole>("First", {0, 1, 0.5f});
    auto* second = Element<FreeRun_BalancePole>("Second", {-3, 1, 0.5f});
    first->SetJumpPoint(second);
    second->SetJumpPoint(first);  // the way back, refused while still free running
    Build();
    BeginOn(first);

    EventRecorder<FreeRunElement*> began(freeRunning->beginMoveToElementEvent());
    ButtonPrompt* prompt = freeRunning->jumpOffButtonPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->tag(), "Jump Off Free Running");
    ExpectNear(prompt->position(), second->transform().position());

    Jump();
    // The target is current from the press on, long before he arrives, and the element left behind
    // is free at once.
    EXPECT_EQ(freeRunning->currentElement(), second);
    ASSERT_EQ(began.count(), 1);
    // The event carries the element he leaves, not the one he is heading for.
    EXPECT_EQ(began.last(), first);
    EXPECT_FALSE(first->occupied());
    float highest = 0;
    // The height is sampled on each frame of the leap, as the peak lies between the two checks
    // that could be made from outside.
    const int frames = StepUntil([&] {
        highest = std::max(highest, Feet().y);
        return freeRunning->onElement();
    });
    EXPECT_NEAR(frames * kFrame, 0.4f, 2 * kFrame);
    // The straight line stays at height 1 and the curve adds at most 5, so he peaks at about 6.
    EXPECT_NEAR(highest, 1 + 5, 0.05f);  // the curve's peak, times five, over the straight line
    ExpectNear(Feet(), {-3, 1, 0.5f});

    StepSeconds(0.2f);
    EXPECT_EQ(freeRunning->jumpOffButtonPrompt(), nullptr);  // back to where he came from: no
    Jump();
    StepFrames(3);
    EXPECT_EQ(freeRunning->currentElement(), second);

    // After leaving the elements the restriction is gone.
    Dodge();
    EXPECT_FALSE(freeRunning->freeRunning());
    StepFrames(2);
    // Forces the choice to Second, so the test does not depend on which pole is nearer while he
    // falls.
    freeRunning->SetJumpOnElementFromZone(second);
    StepFrames(1);
    BeginOn(second);
    // The same jump that was refused above now goes through, because he came to Second from the
    // ground and not from First.
    Jump();
    EXPECT_EQ(freeRunning->currentElement(), first);
}

TEST_F(FreeRunningTest, InputIsIgnoredForTheFirstMomentOnAnElement) {
    auto* first = Element<FreeRun_BalancePole>("First", {0, 1, 0.5f});
    auto* second = Element<FreeRun_BalancePole>("Second", {-3, 1, 0.5f});
    first->SetJumpPoint(second);
    Build();
    Jump();
    ASSERT_GT(SecondsUntilOnElement(), 0);
    StepSeconds(0.06f);  // with the two presses' frames, still under 0.15 s
    Jump();
    Dodge();
    EXPECT_EQ(freeRunning->currentElement(), first);
    // Still on it: the dodge was ignored as well as the jump.
    EXPECT_TRUE(freeRunning->onElement());
    StepSeconds(0.1f);
    Jump();
    EXPECT_EQ(freeRunning->currentElement(), second);
}

// ---- stick moves -------------------------------------------------------------------------------------

TEST_F(FreeRunningTest, TheStickMovesToTheBestWallPointOfTheSameKindWithinEightyDegrees) {
    // He faces the wall along +z, so stick right means +x and stick up means up the wall.
    auto* start = Element<FreeRun_WallPoint>("Start", {0, 2, 2.8f});
    auto* right = Element<FreeRun_WallPoint>("Right", {2, 2, 2.8f});
    auto* up = Element<FreeRun_WallPoint>("Up", {0, 4, 2.8f});
    // It is about 1.54 m from the start against 2 m for Right, and roughly in the same direction,
    // so only its kind keeps it from being chosen.
    auto* pole = Element<FreeRun_BalancePole>("Pole", {1.5f, 2.2f, 2.5f});  // nearer, but another kind
    Build();
    BeginOn(start);

    // The axis has a length of about 0.14, below what counts as a push.
    Stick({0.1f, 0.1f});  // too small to count
    EXPECT_EQ(freeRunning->currentElement(), start);
    // Up lies 90 degrees from this direction and Right 180, both outside the 80 allowed.
    Stick({-1, 0});  // left: nothing within 80 degrees
    EXPECT_EQ(freeRunning->currentElement(), start);

    Stick({1, 0});
    EXPECT_EQ(freeRunning->currentElement(), right);
    ASSERT_GT(SecondsUntilOnElement(), 0);
    ExpectNear(Feet(), {2, 2, 2.8f});
    StepSeconds(0.2f);
    // Up lies exactly along this diagonal from Right, 2.83 m away. Start is nearer at 2 m but 45
    // degrees off the stick, so the direction outweighs the distance.
    Stick({-0.7f, 0.7f});  // up and left, toward the upper point
    EXPECT_EQ(freeRunning->currentElement(), up);
    EXPECT_FALSE(pole->occupied());
    EXPECT_FALSE(right->occupied());
}

TEST_F(FreeRunningTest, WithACameraRigTheStickIsReadAlongTheCamerasHeading) {
    // On the first pole the camera looks along yaw 60 + 15, toward +x.
    auto* start = Element<FreeRun_BalancePole>("Start", {0, 1, 0.5f}, 60);
    auto* alongX = Element<FreeRun_BalancePole>("Along X", {2.5f, 1, 0.5f}, 60);
    auto* alongZ = Element<FreeRun_BalancePole>("Along Z", {0, 1, 2.5f}, 60);  // straight ahead in the world
    Build({0, 0, 0}, true, true);
    BeginOn(start);
    // The rig holds one request and it is the very object free running owns, so the heading below
    // comes from free running.
    ASSERT_EQ(rig->cameraSources().size(), 1u);
    EXPECT_EQ(rig->cameraSources().front(), freeRunning->cameraSource());
    // The stick is read along the rig's heading, so pushing it before the rig has turned would
    // test a direction in between.
    StepSeconds(1);  // the request has faded in and the rig turned its heading to it
    EXPECT_NEAR(engine::math::DeltaAngle(engine::math::YawOf(yawRotator->transform().forward()), 60 + 15), 0,
                2);

    // At heading 75 degrees Along X is 15 degrees from the push and Along Z 75. Read in world
    // directions, Along Z would be straight ahead and win.
    Stick({0, 1});  // forward on the stick is forward for the camera, not for the world
    EXPECT_EQ(freeRunning->currentElement(), alongX);
    ASSERT_GT(SecondsUntilOnElement(), 0);
    EXPECT_FALSE(alongZ->occupied());

    StepSeconds(0.2f);
    Dodge();  // dropping fades the camera out of the rig
    StepSeconds(1);
    EXPECT_TRUE(rig->cameraSources().empty());
}

TEST_F(FreeRunningTest, TheOlderRigsFreeRunningShotTurnsWithTheRequestRigsHeading) {
    auto* start = Element<FreeRun_BalancePole>("Start", {0, 1, 0.5f}, 60);
    // Set before Build, which then adds the older rig and its free-running shot next to the newer
    // one.
    olderRig = true;
    Build({0, 0, 0}, true, true);
    BeginOn(start);
    StepSeconds(1);
    // One heading is the measure for all three checks: the newer rig's yaw object, the shot's own
    // marker and the older rig. The newer rig is allowed two degrees, the other two 0.05.
    const float heading = freeRunning->currentCameraRotation();
    EXPECT_NEAR(engine::math::DeltaAngle(engine::math::YawOf(yawRotator->transform().forward()), heading), 0,
                2);
    EXPECT_NEAR(engine::math::DeltaAngle(olderMarkers.yaw->transform().eulerAngles().y, heading), 0, 0.05f);
    EXPECT_NEAR(engine::math::DeltaAngle(older.yaw->transform().eulerAngles().y, heading), 0, 0.05f)
        << "the older rig looks the same way";
}

TEST_F(FreeRunningTest, AnObstacleBlocksAStickMoveExceptToALandingPoint) {
    auto* start = Element<FreeRun_WallPoint>("Start", {0, 2, 2.8f});
    Element<FreeRun_WallPoint>("Behind", {2.5f, 2, 2.8f});
    // It spans x from 1 to 1.5, y from 0 to 4 and z from 1 to 2.6, across the way from Start at x
    // = 0 to Behind at x = 2.5.
    Box("Pillar", {1.25f, 2, 1.8f}, {0.5f, 4, 1.6f});  // between the two, in front of the wall
    Build();
    BeginOn(start);
    Stick({1, 0});
    // Behind is in reach and straight along the stick, so the pillar is what refuses the move.
    EXPECT_EQ(freeRunning->currentElement(), start);

    // Made after the refusal, so the first push had nothing but Behind to choose. The pillar
    // stands just as much in the way of this one, but a landing point is let through.
    auto* landing = Element<FreeRun_LandingPoint>("Landing", {2.5f, 2.5f, 2.8f});
    EventRecorder<FreeRunElement*> jumpedOff(freeRunning->jumpOffElementEvent());
    // Four listeners write to one list because the order between different events is what matters,
    // and separate recorders could not show it.
    freeRunning->jumpOffElementEvent().AddListener([this](FreeRunElement*) { order.push_back("jump off"); });
    freeRunning->arriveAtElementEvent().AddListener([this](FreeRunElement*) { order.push_back("arrive"); });
    freeRunning->dropEvent().AddListener([this](FreeRunElement*) { order.push_back("drop"); });
    freeRunning->leaveElementEvent().AddListener([this](FreeRunElement*) { order.push_back("leave"); });
    // The landing point lies 2.5 across and 0.5 up from Start, the same slope as this push, while
    // Behind is about 11 degrees off it.
    Stick({1, 0.2f});
    EXPECT_EQ(freeRunning->currentElement(), landing);
    EXPECT_EQ(jumpedOff.count(), 1);
    CameraSource* camera = freeRunning->cameraSource();
    ASSERT_NE(camera, nullptr);
    // Free running lets go of the camera on the way out. This shared pointer keeps the object
    // alive so that its fading can be read afterwards.
    std::shared_ptr<CameraSource> held = camera->shared_from_this();
    // No button is pressed: reaching a landing point ends free running by itself, with a drop and
    // a leave right after the arrival.
    StepUntil([&] { return !freeRunning->freeRunning(); });
    EXPECT_EQ(order, (std::vector<std::string>{"jump off", "arrive", "drop", "leave"}));
    EXPECT_FALSE(landing->occupied());
    EXPECT_EQ(freeRunning->cameraSource(), nullptr);
    EXPECT_TRUE(held->fadingOut());
}

// ---- dropping off ------------------------------------------------------------------------------------

TEST_F(FreeRunningTest, DodgeDropsOffAndGivesTheBodyBack) {
    // Dropping has to undo the whole beginning: the element, the movement, rotation and gravity
    // requests, the camera and the snapping to the ground.
    auto* wall = Element<FreeRun_WallPoint>("Wall Point", {0, 2, 2.8f});
    Build();
    BeginOn(wall);
    EventRecorder<FreeRunElement*> dropped(freeRunning->dropEvent());
    EventRecorder<FreeRunElement*> left(freeRunning->leaveElementEvent());
    // Kept by the test so that the fade can be checked after free running has dropped its own
    // hold.
    std::shared_ptr<CameraSource> camera = freeRunning->cameraSource()->shared_from_this();

    Dodge();
    EXPECT_FALSE(freeRunning->freeRunning());
    ASSERT_EQ(dropped.count(), 1);
    // Both events carry the element he was on, though by now it is no longer occupied.
    EXPECT_EQ(dropped.last(), wall);
    ASSERT_EQ(left.count(), 1);
    EXPECT_EQ(left.last(), wall);
    EXPECT_FALSE(wall->occupied());
    // These go at once. The camera instead fades out, so the view does not jump when the hero
    // merely drops.
    EXPECT_EQ(freeRunning->movementSource(), nullptr);
    EXPECT_EQ(freeRunning->gravityFreeze(), nullptr);
    EXPECT_EQ(freeRunning->rotationSource(), nullptr);
    EXPECT_TRUE(camera->fadingOut());
    EXPECT_TRUE(hero.controller->snapToGround());

    StepSeconds(1);
    // Checked after the fall and not straight after the dodge.
    EXPECT_TRUE(hero.mover->collidersEnabled());
    EXPECT_NEAR(Feet().y, 0, 0.05f);  // fell back to the floor
    // And the element is there to begin on again.
    EXPECT_EQ(freeRunning->hoverElement(), wall);
}

TEST_F(FreeRunningTest, AnElementRemovedUnderTheHeroDropsHim) {
    auto* wall = Element<FreeRun_WallPoint>("Wall Point", {0, 2, 2.8f});
    Build();
    BeginOn(wall);
    EventRecorder<FreeRunElement*> dropped(freeRunning->dropEvent());
    // Destroyed on the spot and not at the end of the frame, so the next update finds the element
    // already gone. The recorder's count is checked but not the element it was given, which no
    // longer exists.
    engine::DestroyImmediate(&wall->gameObject());
    StepFrames(1);
    EXPECT_FALSE(freeRunning->onElement());
    // One drop, even though the loss is noticed by the update and not by a button.
    EXPECT_EQ(dropped.count(), 1);
    EXPECT_EQ(freeRunning->movementSource(), nullptr);
    EXPECT_EQ(freeRunning->cameraSource(), nullptr);
    StepSeconds(1);
    EXPECT_NEAR(Feet().y, 0, 0.05f);
}

// ---- swing poles -------------------------------------------------------------------------------------

TEST_F(FreeRunningTest, ASwingPoleJumpWaitsForTheLaunchSignal) {
    // A swing pole can be left in two directions, and the way he hangs on it decides which link a
    // jump takes. The hero facing +z has his right along the pole's forward, which counts as not
    // reversed.
    auto* swing = Element<FreeRun_SwingPole>("Swing", {0, 2, 1}, 90);  // forward +x, right -z
    auto* ahead = Element<FreeRun_BalancePole>("Ahead", {-4, 2, 1});
    auto* behind = Element<FreeRun_BalancePole>("Behind", {4, 2, 1});
    swing->SetReverseJumpPoint(ahead);
    swing->SetJumpPoint(behind);
    Build();  // facing +z: his right (+x) along the pole's forward, the normal way
    BeginOn(swing);
    EXPECT_FALSE(freeRunning->reverseElementRotation());
    // Not reversed, and yet the link taken is the one from SetReverseJumpPoint: the prompt stands
    // at Ahead, on the -x side.
    ExpectNear(freeRunning->jumpOffButtonPrompt()->position(), ahead->transform().position());

    Jump();
    EXPECT_EQ(freeRunning->currentElement(), ahead);
    EXPECT_TRUE(freeRunning->waitingForSwingPoleLaunch());
    // More than twice the 0.4 s a leap takes, so he would have arrived if the wait did not hold
    // him.
    StepSeconds(1);
    ExpectNear(Feet(), swing->GetGrabPosition());  // still swinging on the pole he leaves
    // The stick is ignored during the wait, so the target chosen by the jump stands.
    Stick({1, 0});
    EXPECT_EQ(freeRunning->currentElement(), ahead);

    // Stands in for the swing animation reaching its release point; the leap begins from here.
    launcher->GroltSwingPoleLaunch();
    StepFrames(1);
    EXPECT_FALSE(freeRunning->waitingForSwingPoleLaunch());
    EXPECT_GT(SecondsUntilOnElement(), 0);
    ExpectNear(Feet(), {-4, 2, 1});
}

TEST_F(FreeRunningTest, ALaunchSignalJustBeforeTheJumpLetsTheLeapStartAtOnce) {
    auto* swing = Element<FreeRun_SwingPole>("Swing", {0, 2, 1}, 90);
    auto* ahead = Element<FreeRun_BalancePole>("Ahead", {-4, 2, 1});
    swing->SetReverseJumpPoint(ahead);
    Build();
    BeginOn(swing);
    // The signal comes 0.05 s before the press and is still fresh enough to count, so a jump
    // pressed just after the release point need not wait for another swing.
    launcher->GroltSwingPoleLaunch();
    StepSeconds(0.05f);
    Jump();
    EXPECT_FALSE(freeRunning->waitingForSwingPoleLaunch());
    // The ordinary 0.4 s of a link leap, so no waiting is hidden in the time.
    EXPECT_NEAR(SecondsUntilOnElement(), 0.4f, 2 * kFrame);
}

TEST_F(FreeRunningTest, WithoutALaunchSourceASwingPoleJumpDoesNotWaitForEver) {
    auto* swing = Element<FreeRun_SwingPole>("Swing", {0, 2, 1}, 90);
    auto* ahead = Element<FreeRun_BalancePole>("Ahead", {-4, 2, 1});
    swing->SetReverseJumpPoint(ahead);
    // The second argument leaves out the launch source. Nothing could ever end the wait, so the
    // jump must not begin one.
    Build({0, 0, 0}, false);
    BeginOn(swing);
    Jump();
    EXPECT_FALSE(freeRunning->waitingForSwingPoleLaunch());
    EXPECT_NEAR(SecondsUntilOnElement(), 0.4f, 2 * kFrame);
}

// ---- every way out -------------------------------------------------------------------------------------

struct ResetCase {
    // One way of being interrupted, and whether the camera request should then fade or go at once.
    const char* name;
    std::function<void(FreeRunningTest&)> interrupt;
    bool cameraFades;  // else it is destroyed at once
};

// Opens up what the case functions need, as they are not members and cannot touch the protected
// fields.
class FreeRunningResetTest : public FreeRunningTest, public ::testing::WithParamInterface<ResetCase> {
public:
    Actor_Teleport* Teleport() { return teleport; }
    Actor_HealthAndDeath* Health() { return health; }
    movement_test::Character& Hero() { return hero; }
    Actor_FreeRunning* FreeRunning() { return freeRunning; }
    void Step(int frames) { StepFrames(frames); }
};

TEST_P(FreeRunningResetTest, AnInterruptionDropsAndReleasesEverything) {
    auto* swing = Element<FreeRun_SwingPole>("Swing", {0, 2, 1}, 90);
    auto* ahead = Element<FreeRun_BalancePole>("Ahead", {-4, 2, 1});
    swing->SetReverseJumpPoint(ahead);
    Build();
    BeginOn(swing);
    // The hardest moment to interrupt: the current element is already Ahead while the body is
    // still held at the swing pole.
    Jump();  // waiting for the launch, holding the hero at the pole
    ASSERT_TRUE(freeRunning->waitingForSwingPoleLaunch());
    EventRecorder<FreeRunElement*> dropped(freeRunning->dropEvent());
    EventRecorder<FreeRunElement*> left(freeRunning->leaveElementEvent());
    // Taken before the interruption, because cameraSource() is null afterwards.
    std::shared_ptr<CameraSource> camera = freeRunning->cameraSource()->shared_from_this();

    GetParam().interrupt(*this);
    EXPECT_FALSE(freeRunning->freeRunning());
    EXPECT_FALSE(freeRunning->waitingForSwingPoleLaunch());
    // At least one drop, with the first one checked, so an interruption that reaches free running
    // along two paths is allowed to send more.
    ASSERT_GE(dropped.count(), 1);
    // The drop names the target of the waiting jump, not the pole where the body hangs.
    EXPECT_EQ(dropped.all().front(), ahead);
    EXPECT_GE(left.count(), 1);
    EXPECT_EQ(freeRunning->cameraSource(), nullptr);
    // The two flags are opposites: a camera is either fading or destroyed, never both and never
    // neither.
    EXPECT_EQ(camera->fadingOut(), GetParam().cameraFades);
    EXPECT_EQ(camera->destroyed(), !GetParam().cameraFades);
    // Read from the mover and not from free running, so a request that was forgotten but still
    // registered would be found.
    EXPECT_EQ(hero.mover->movementGroup().movementSources().size(), 0u);
    EXPECT_FALSE(hero.mover->gravityFreezeGroup().GravityFrozen());
    EXPECT_FALSE(swing->occupied());

    // Nothing pulls him back to the pole afterwards.
    StepSeconds(1);
    // One metre is enough to tell: he has been carried away or has fallen, and nothing holds him
    // in place any more.
    EXPECT_GT(glm::distance(Feet(), swing->GetGrabPosition()), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Interruptions, FreeRunningResetTest,
    ::testing::Values(
        ResetCase{"Teleport",
                  [](FreeRunningTest& t) {
                      static_cast<FreeRunningResetTest&>(t).Teleport()->Teleport({6, 0, -4}, 0);
                      // The teleport does its work over the following frames, so they are stepped
                      // before the checks. The other interruptions take effect within their call.
                      static_cast<FreeRunningResetTest&>(t).Step(3);
                  },
                  false},
        ResetCase{
            "Death",
            [](FreeRunningTest& t) { static_cast<FreeRunningResetTest&>(t).Health()->Die(DamageInfo{}); },
            false},
        ResetCase{"MissionFail", [](FreeRunningTest&) { Missions::missionFailEvent().Invoke(nullptr); },
                  false},
        ResetCase{"MissionQuit", [](FreeRunningTest&) { Missions::missionQuitEvent().Invoke(nullptr); },
                  false},
        ResetCase{"BehaviourEnds",
                  [](FreeRunningTest& t) {
                      auto& test = static_cast<FreeRunningResetTest&>(t);
                      // Removing the behaviour ends it in place without moving the hero, so its
                      // camera fades as it does for a dodge.
                      test.Hero().actor->RemoveBehaviour(test.FreeRunning());
                  },
                  true}),
    veyran::testing::CaseName());

// The tether's pull-back starts with its own event, before its teleport: free running lets go then,
// not a fade later, so the held hero is not carried along the pole meanwhile.
TEST_F(FreeRunningTest, TheTethersPullBackDropsTheSecondPlayerAtOnce) {
    // Made before the hero so that the lead is the first player; the tether then belongs to the
    // second.
    movement_test::Character lead =
        MakeCharacter({2, 0, -2}, [](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            list.push_back(o.AddComponent<Actor_Player>());
        });
    auto* pole = Element<FreeRun_BalancePole>("Pole", {-4, 2, 1});
    secondPlayer = true;
    Build();
    // On the pole he is 7 m from the lead, inside the warning radius of 10, so the tether is quiet
    // at first.
    BeginOn(pole);
    EventRecorder tethers(tether->tetherEvent());
    EventRecorder<FreeRunElement*> dropped(freeRunning->dropEvent());

    // The distance jumps to about 41.5 m, well past the teleport radius of 20, so the next frame
    // starts the pull-back.
    lead.object->transform().SetPosition({2, 0, -40});
    StepFrames(1);
    ASSERT_EQ(tethers.count(), 1u);
    EXPECT_FALSE(teleport->teleporting()) << "the teleport comes after the fade";
    EXPECT_FALSE(freeRunning->freeRunning());
    EXPECT_EQ(dropped.count(), 1u);
    EXPECT_FALSE(pole->occupied());
}

TEST_F(FreeRunningTest, LeavingNeverFreesAnElementAnotherActorReachedFirst) {
    auto* far = Element<FreeRun_BalancePole>("Far", {-10, 0, 0});
    Build();
    Jump();  // half a second on the way
    // Ten metres take 0.5 s, so at 0.2 s he is still in the air with Far as his target.
    StepSeconds(0.2f);
    Actor* other = engine::GameObject::Create("Other")->AddComponent<Actor>();
    far->Occupy(other);  // a second player lands on it meanwhile

    teleport->Teleport({5, 0, -5}, 0);
    StepFrames(3);
    EXPECT_FALSE(freeRunning->freeRunning());
    // Letting go must free the element only if he is its occupant. Clearing it regardless would
    // leave the other actor on an element that the search takes for free.
    EXPECT_EQ(far->occupiedActor(), other);
}

}  // namespace
