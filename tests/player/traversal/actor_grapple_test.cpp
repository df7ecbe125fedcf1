/*
 * Runs the grapple in a simulated world frame by frame and checks which point it picks, how a
 * flight or a pull runs, what ends one early and how a held aim turns. A test usually places its
 * points and zones, calls Build to assemble the hero and step five frames so that a first choice
 * is made, then calls Press for the first frame of the shot and steps on to the moment it checks.
 * Results are read from the grapple's events and state and from the requests it holds on the
 * hero's or the enemy's mover. The fixture's pointers are null until Build has run, so nothing may
 * use them earlier.
 */
#include "player/traversal/actor_grapple.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/actor_dodge.h"
#include "combat/attacks/attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/damage_info.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/actor_enemy_ai_warper.h"
#include "engine/core/curve.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/actor_trigger_objects.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_teleport.h"
#include "player/camera/actor_camera2.h"
#include "player/input/actor_input.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_character.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/platform_mover_world.h"
#include "player/movement/rotation_source.h"
#include "player/multiplayer/actor_multiplayer_tether.h"
#include "player/traversal/grapple_zone.h"
#include "player/traversal/grappling_point.h"
#include "progression/application_config_data.h"
#include "story/conversations/actor_conversation.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/button_prompt.h"
#include "story/missions/missions.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "ui/options/settings.h"

namespace {

using engine::Vector3;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;
using State = Actor_Grapple::GrappleState;
using PointType = GrapplingPoint::GrapplePointType;

// The view offers points between these two distances, measured from a metre above the hero's feet
// and not from the feet themselves.
constexpr float kMin = 2;     // metres
constexpr float kMax = 20;    // metres
// With a speed curve of 1 this is 0.2 m in a frame of 0.02 s, which is why arrival checks leave
// some room beyond the stopping distance.
constexpr float kSpeed = 10;  // m/s

// Two keys of equal value with zero tangents keep the curve level between them, so progress has no
// effect on the result. Flat(1) leaves the speed at kSpeed and Flat(0) adds no arc.
engine::AnimationCurve Flat(float value) {
    return engine::AnimationCurve({{0, value, 0, 0}, {1, value, 0, 0}});
}

// The electric form on a floor: the grapple on a child object of the hero (as a form's ability
// sits), his input written by the tests, a trigger detector for the zones, prompts, health, an attack
// runner, a dodge, a teleport and a tether. His camera rig's game camera, with no request held,
// stands at the origin looking along +z, where he stands too: a point ahead on the centre line is
// in the middle of the view.
class GrappleTest : public movement_test::PlatformMoverWorld {
protected:
    // Sets up only the world: assets, platform and floor. The hero is left to Build, so that a
    // test can first place points or change bumpCurve.
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        engine::Input::SetPlatform(engine::RuntimePlatform::WindowsDesktop);
        Floor();
    }
    // Shutting the world down ends a grapple, which still calls the tests' listeners.
    void TearDown() override { runtime.reset(); }

    // Points made before this call have already competed for the choice when it returns. Whatever
    // is created, moved or disabled afterwards needs at least one more frame before the grapple's
    // choice shows it.
    void Build(const Vector3& feet = {0, 0, 0}) {
        hero = MakeCharacter(feet, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            character = sets.character;
            engine::GameObject* boxObject = Child(object, "Trigger Box", {0, 0, 0});
            auto* box = boxObject->AddComponent<engine::BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize({1, 2, 1});
            // Centred a metre up and 2 m tall, the box reaches from the feet to 2 m. A zone made
            // around (0, 1, 0) covers heights from -1 to 3 and so contains it.
            box->SetCenter({0, 1, 0});
            auto* detector = object.AddComponent<Actor_TriggerObjects>();
            detector->SetBoxCollider(box);
            prompts = object.AddComponent<Actor_ButtonPrompt>();
            health = object.AddComponent<Actor_HealthAndDeath>();
            dodge = object.AddComponent<Actor_Dodge>();
            teleport = object.AddComponent<Actor_Teleport>();
            tether = object.AddComponent<Actor_MultiplayerTether>();
            conversation = object.AddComponent<Actor_Conversation>();

            engine::GameObject* ability = Child(object, "Voltgrit Grapple", {0, 0, 0});
            grapple = ability->AddComponent<Actor_Grapple>();
            grapple->SetDistances(kMin, kMax);
            grapple->SetSpeed(kSpeed);
            grapple->SetSpeedCurve(Flat(1));
            grapple->SetBumpOutCurve(bumpCurve);
            // Off the hero's axis on purpose of the line check: a line drawn from his feet or his
            // centre would not start at this position and the flight test would fail.
            hand = Child(*ability, "Hand", {0.3f, 1.2f, 0.3f});
            grapple->SetHand(&hand->transform());
            line = Child(*ability, "Line", {0, 0, 0})->AddComponent<engine::LineRenderer>();
            grapple->SetLine(line);
            aimPivot = Child(*ability, "Aim Pitch Pivot", {0, 1.6f, 0});
            grapple->SetAimPitchPivot(&aimPivot->transform());
            // The attack runner after the grapple: a request it queued in the frame of the press
            // would start in that frame's update but for the grapple's cancel.
            attack = object.AddComponent<Actor_Attack>();

            rig = object.AddComponent<Actor_Camera2>();
            engine::GameObject* holder = engine::GameObject::Create("Camera Holder");
            rig->SetCameraHolder(holder);
            rig->SetGameCamera(holder->AddComponent<engine::Camera>());
            rig->SetRaycastSource(Child(object, "Camera Cast Origin", {0, 1.6f, 0}));
            rig->SetYawRotator(engine::GameObject::Create("Yaw Rotator"));
            // The grapple is listed ahead of the attack runner here as well, matching the order in
            // which the two are added. The dropped-attack test depends on the grapple coming first
            // in the frame.
            list.insert(list.end(), {sets.input, detector, prompts, health, dodge, teleport, tether,
                                     conversation, grapple, attack, rig});
        });
        StepFrames(5);  // the action sets start and the hero settles on the floor
    }

    // The parent is set before the local position, so `local` is an offset from the parent
    // wherever that stands. An enemy's point given (0, 1, 0) sits a metre above the enemy's
    // centre, not a metre above the floor.
    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name,
                                     const Vector3& local) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform().SetParent(&parent.transform(), false);
        child->transform().SetLocalPosition(local);
        return child;
    }

    // The offset shifts where a flight aims, not where the point itself is: a point at (0, 3, 10)
    // with offset (0, -1, -1) is flown to at (0, 2, 9), while the line still ends on the point.
    // The order of these calls matters in the tie cases, where the point registered first keeps
    // its place.
    static GrapplingPoint* Point(const std::string& name, const Vector3& at,
                                 PointType type = PointType::ZipToPoint, const Vector3& offset = {0, 0, 0}) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetPosition(at);
        auto* point = object->AddComponent<GrapplingPoint>();
        point->SetGrapplePointType(type);
        point->SetPositionOffset(offset);
        return point;
    }

    // A 4 m trigger cube on "Trigger" around `centre`, handing out `point`.
    template <class Zone = GrappleZone>
    Zone* MakeZone(const Vector3& centre, GrapplingPoint* point, float yaw = 0) {
        engine::GameObject* object = engine::GameObject::Create("Zone");
        object->SetLayer(Layer("Trigger"));
        object->transform().SetPosition(centre);
        object->transform().SetEulerAngles({0, yaw, 0});
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        // Two metres to each side of the centre: around (0, 1, 0) the zone spans -2 to 2 in x and
        // z, so the hero at the origin stands well inside.
        box->SetSize({4, 4, 4});
        auto* zone = object->AddComponent<Zone>();
        zone->AssignGrapplingPoint(point);
        return zone;
    }

    // An enemy on the platform controller and the simple mover, 2 m tall with its centre at
    // `centre`, carrying a PullToMe point a metre above its centre.
    struct Enemy {
        movement_test::PlatformCharacter<Actor_MovementSimple> body;
        GrapplingPoint* point = nullptr;
    };
    // A centre at height 1.05 puts the bottom of the 2 m body 0.05 m above the floor. It drops
    // that last bit during the frames Build steps, so make the enemy before calling Build.
    Enemy MakeEnemy(const Vector3& centre) {
        Enemy enemy;
        enemy.body = MakePlatformCharacter<Actor_MovementSimple>("Grunt", centre);
        enemy.body.mover->SetGravity(-20);
        engine::GameObject* object = Child(*enemy.body.object, "Grunt Point", {0, 1, 0});
        enemy.point = object->AddComponent<GrapplingPoint>();
        enemy.point->SetGrapplePointType(PointType::PullToMe);
        // The owner is what gives the pull something to drag. A PullToMe point without one latches
        // and completes in the same frame, as a test further down shows.
        enemy.point->SetParentActor(enemy.body.actor);
        return enemy;
    }

    // The button goes up only after the step, so the frame sees it held down. That step is already
    // the first frame of the shot: stepping 13 more reaches the fourteenth, the one that latches,
    // and stepping 16 more is three frames past the latch.
    void Press() {
        character->alienAbility1.UpdateButton(true);
        StepFrames(1);
        character->alienAbility1.UpdateButton(false);
    }
    // Steps until the grapple has ended, at most `limit` frames; the frames stepped, or -1.
    int StepUntilDone(int limit = 500) {
        // The default limit is 10 s of 0.02 s frames, far longer than the flights here need.
        // Callers assert a result above 0, so the -1 of a grapple that never ended fails the test.
        return StepUntil([&] { return !grapple->grappling(); }, limit);
    }
    Vector3 Feet() const { return hero.object->transform().position(); }
    // Joins the entries of all levels, one to a line, so that a failed check on errors also shows
    // what was logged around them.
    std::string Logged() const {
        std::string all;
        for (const engine::LogEntry& entry : log.entries()) all += entry.text + "\n";
        return all;
    }
    // No request of the grapple's is left on `mover` (other parties' may be: a death holds its own).
    static bool HoldsNoGrappleRequest(Actor_Movement& mover) {
        // Looks for the two tags of a running grapple in the movement, gravity and yaw groups. The
        // held aim uses a tag of its own that is not covered here, so the aim tests check AimYaw
        // as well.
        const auto grapples = [](const std::string& tag) {
            return tag == Actor_Grapple::kTag || tag == Actor_Grapple::kEnemyTag;
        };
        for (const MovementSource* source : mover.movementGroup().movementSources())
            if (grapples(source->tag())) return false;
        for (const GravityFreeze* freeze : mover.gravityFreezeGroup().gravityFreezes())
            if (grapples(freeze->tag())) return false;
        for (const RotationSource* source : mover.yawRotationGroup().rotationSources())
            if (grapples(source->tag())) return false;
        return true;
    }
    // Stricter than the check above: a movement request or gravity freeze from any party fails it.
    // It suits a plain finish, where nobody else should hold the hero. After a death, which keeps
    // its own hold on him, only the weaker check can pass.
    bool HoldsNothing() const {
        return HoldsNoGrappleRequest(*hero.mover) && hero.mover->movementGroup().movementSources().empty() &&
               !hero.mover->gravityFreezeGroup().GravityFrozen();
    }

    engine::AnimationCurve bumpCurve = Flat(0);  // set before Build for an arc
    // This and the pointers below are filled in by Build. They point to objects of the world, so
    // they are not to be used once TearDown has reset the runtime, nor after a test has destroyed
    // the object.
    movement_test::Character hero;
    InputSystem_Character* character = nullptr;
    Actor_ButtonPrompt* prompts = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Dodge* dodge = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_MultiplayerTether* tether = nullptr;
    Actor_Conversation* conversation = nullptr;
    Actor_Grapple* grapple = nullptr;
    Actor_Attack* attack = nullptr;
    Actor_Camera2* rig = nullptr;
    engine::GameObject* hand = nullptr;
    engine::GameObject* aimPivot = nullptr;
    engine::LineRenderer* line = nullptr;
};

// ---- choosing a point ------------------------------------------------------------------------------

struct PickCase {
    // Becomes the test's name through CaseName, so it has to be unique in the list and made of
    // characters allowed in a test name.
    const char* name;
    std::vector<Vector3> points;  // created in this order
    int chosen;                   // index into points, or -1
};

// Joins the fixture to the table of cases below, so each case gets a fresh world and hero.
class GrapplePickTest : public GrappleTest, public ::testing::WithParamInterface<PickCase> {};

// The limit cases are worked from (0, 1, 0), so the metre of height counts. At z 1.6 the distance
// is sqrt(1 + 2.56) = 1.89, inside the shortest of 2, and at z 1.8 it is 2.06, just outside. At z
// 19.9 it is 19.93, within the longest of 20, and at z 20.1 it is 20.12, beyond it.
TEST_P(GrapplePickTest, TheBestPointByCentreAndDistanceIsChosen) {
    std::vector<GrapplingPoint*> points;
    for (size_t i = 0; i < GetParam().points.size(); ++i)
        points.push_back(Point("Point " + std::to_string(i), GetParam().points[i]));
    // Called after the points exist, so they have all competed by the time the choice is read.
    Build();
    GrapplingPoint* expected =
        GetParam().chosen < 0 ? nullptr : points[static_cast<size_t>(GetParam().chosen)];
    // The point kept by the frame update and a fresh search have to agree. This also catches a
    // search whose answer depends on the point already held, which matters most for the equal
    // scores.
    EXPECT_EQ(grapple->currentGrapplingPoint(), expected);
    EXPECT_EQ(grapple->GetBestGrapplingPoint(), expected);
}

// Ranges are measured from a metre above his feet, (0, 1, 0); the camera looks from (0, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Points, GrapplePickTest,
    ::testing::Values(
        PickCase{"TheNearerOfTwoOnTheCentreLine", {{0, 0, 12}, {0, 0, 5}}, 1},
        PickCase{"ACentredPointBeatsANearerOneOffCentre", {{2.5f, 1, 3}, {0, 0, 6}}, 1},
        PickCase{"ANearerPointBeatsAFarOneOnlySlightlyMoreCentred", {{0, 0, 19}, {0.3f, 0, 4}}, 1},
        PickCase{"BehindTheCameraIsNeverChosen", {{0, 0, -5}}, -1},
        PickCase{"InsideTheShortestDistanceIsNeverChosen", {{0, 0, 1.6f}}, -1},
        PickCase{"JustBeyondTheShortestDistanceIsChosen", {{0, 0, 1.8f}}, 0},
        PickCase{"BeyondTheLongestDistanceIsNeverChosen", {{0, 0, 20.1f}}, -1},
        PickCase{"JustInsideTheLongestDistanceIsChosen", {{0, 0, 19.9f}}, 0},
        PickCase{"FarOffTheScreenIsNeverChosen", {{9, 0, 1}}, -1},
        PickCase{"OfTwoEqualScoresTheFirstRegisteredStays", {{-2, 0, 8}, {2, 0, 8}}, 0},
        PickCase{"OfTwoEqualScoresTheFirstRegisteredStaysTheOtherWayRound", {{2, 0, 8}, {-2, 0, 8}}, 0}),
    veyran::testing::CaseName());

// Both points lie on the same line of sight, so only distance separates them and the far one can
// win only while the near one is out. One frame after each switch is enough for the choice to
// follow.
TEST_F(GrappleTest, ADisabledPointIsNotChosenAndIsAgainOnceEnabled) {
    auto* near = Point("Near", {0, 1, 5});
    auto* far = Point("Far", {0, 1, 12});
    Build();
    ASSERT_EQ(grapple->currentGrapplingPoint(), near);
    near->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(grapple->currentGrapplingPoint(), far);
    near->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(grapple->currentGrapplingPoint(), near);
}

TEST_F(GrappleTest, ANewBestPointIsAnnouncedOnceAndThePromptFollowsIt) {
    auto* near = Point("Near", {0, 1, 5});
    Build();
    // Attached after Build, so the first choice of the near point has already been announced and
    // is not counted. From here on a count means a change.
    EventRecorder<GrapplingPoint*> targets(grapple->newGrappleTargetEvent());
    StepFrames(3);
    EXPECT_EQ(targets.count(), 0u) << "the same point is not news";
    const ButtonPrompt* prompt = grapple->grappleButtonPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompts->currentButtonPrompt(), prompt);
    EXPECT_EQ(prompt->tag(), "Grapple");
    EXPECT_EQ(prompt->priorityLevel(), ButtonPromptPriorityLevel::Grapple);
    EXPECT_EQ(prompt->buttonID(), "Character.AlienAbility1");
    EXPECT_FALSE(prompt->spammer());
    EXPECT_TRUE(prompt->stickToScreenEdge());

    // The chosen point stays the same and only moves, so the prompt object read above is still in
    // use and should carry the new position after one frame.
    near->transform().SetPosition({0.5f, 1.5f, 6});
    StepFrames(1);
    EXPECT_EQ(prompt->position(), Vector3(0.5f, 1.5f, 6));

    // On the centre line and closer than the other point, which now sits off centre at z 6, so it
    // takes over and makes the one announcement expected below.
    auto* nearer = Point("Nearer", {0, 0, 3});
    StepFrames(2);
    ASSERT_EQ(targets.count(), 1u);
    EXPECT_EQ(targets.last(), nearer);
    // With both points gone the choice falls to none. The prompt has to go too, while the event
    // stays silent, so the count remains at 1.
    engine::Destroy(&nearer->gameObject());
    engine::Destroy(&near->gameObject());
    StepFrames(2);
    EXPECT_EQ(grapple->currentGrapplingPoint(), nullptr);
    EXPECT_EQ(grapple->grappleButtonPrompt(), nullptr);
    EXPECT_EQ(prompts->currentButtonPrompt(), nullptr);
    EXPECT_EQ(targets.count(), 1u) << "no point is no news either";
}

// Runs through the order of authority: a zone's point beats the view, a zone holding none first
// yields to the view and later blocks it, and without a zone the view decides again.
TEST_F(GrappleTest, AZoneDecidesOverThePointsInViewEvenWhenItHandsOutNone) {
    auto* inView = Point("In View", {0, 1, 5});
    // It is about 8.2 m from the place distances are measured from, so it is in range, and only
    // its being behind the camera keeps it out of the view's choice.
    auto* zonePoint = Point("Behind", {0, 3, -8});  // out of view: only the zone offers it
    GrappleZone* zone = MakeZone({0, 1, 0}, zonePoint);
    Build();
    EXPECT_EQ(grapple->currentGrapplingPoint(), zonePoint);
    zone->AssignGrapplingPoint(nullptr);
    StepFrames(1);
    // Until 4 s into his life a zone's none reads as the most recent point (none), which lets the
    // view decide; after that the zone's none holds.
    EXPECT_EQ(grapple->currentGrapplingPoint(), inView);
    // Takes the time since his last grapple past 4 s, although he has not grappled yet. No recent
    // point is excused any longer, so the zone's none counts as an answer and hides the point in
    // view.
    StepSeconds(4);
    EXPECT_EQ(grapple->currentGrapplingPoint(), nullptr);
    engine::Destroy(&zone->gameObject());
    StepFrames(2);
    EXPECT_EQ(grapple->currentGrapplingPoint(), inView) << "out of the zone, the view decides again";
}

// ---- the flight ------------------------------------------------------------------------------------

TEST_F(GrappleTest, AFlightShootsLatchesFliesAndFinishesInThatOrder) {
    // The point and its aim lie apart so that two ends can be told from each other: the line stops
    // on the point, the flight stops near the aim.
    GrapplingPoint* pole =
        Point("Pole", {0, 3, 10}, PointType::ZipToPoint, {0, -1, -1});  // aims at (0, 2, 9)
    Build();
    std::vector<std::string> order;
    // The four listeners write to one list, which shows the order across events of different
    // objects, the point's own included. They hold a reference to a local, so the grapple has to
    // be over before the test returns: ending it in TearDown would call them again.
    grapple->shootGrappleEvent().AddListener(
        [&](GrapplingPoint* p) { order.push_back(p == pole ? "shoot" : "?"); });
    pole->gotGrappledEvent().AddListener([&] { order.push_back("grappled"); });
    grapple->grappleLatchOnAndPullEvent().AddListener([&] { order.push_back("latch"); });
    grapple->grappleCompleteEvent().AddListener([&] { order.push_back("complete"); });

    Press();
    EXPECT_EQ(order, (std::vector<std::string>{"shoot", "grappled"}));
    EXPECT_TRUE(grapple->grappling());
    EXPECT_EQ(grapple->currentState(), State::Grappling);
    EXPECT_TRUE(hero.actor->gates().Holds(GateState::Grappling));
    EXPECT_EQ(grapple->grappleButtonPrompt(), nullptr) << "the prompt goes as the shot starts";
    ASSERT_NE(grapple->movementSource(), nullptr);
    EXPECT_EQ(grapple->movementSource()->priorityLevel(), MovementPriorityLevel::Grapple);
    EXPECT_EQ(grapple->movementSource()->motionType(), MovementSource::MotionType::Override);
    EXPECT_EQ(grapple->movementSource()->tag(), "Grapple");
    EXPECT_EQ(grapple->movementSource()->movement(), Vector3(0, 0, 0)) << "held still while it shoots";
    EXPECT_TRUE(hero.mover->gravityFreezeGroup().GravityFrozen());
    ASSERT_NE(grapple->rotationSource(), nullptr);
    EXPECT_EQ(grapple->rotationSource()->priorityLevel(), RotationPriorityLevel::Grapple);
    EXPECT_NEAR(grapple->rotationSource()->rotation(), 0, 1e-3f);
    EXPECT_FLOAT_EQ(grapple->rotationSource()->smoothing(), Actor_Grapple::kYawSmoothing);
    EXPECT_TRUE(line->enabled());

    // The line grows from the hand and reaches the point itself (not its aim) half way through.
    const Vector3 handAt = hand->transform().position();
    EXPECT_EQ(line->GetPosition(0), handAt);
    // Hand and point are about 9.9 m apart. A tip more than 0.5 m from the hand and less than 9 m
    // from the point has left the one toward the other without having arrived.
    EXPECT_GT(glm::distance(line->GetPosition(1), handAt), 0.5f);
    EXPECT_LT(glm::distance(line->GetPosition(1), pole->transform().position()), 9);
    // The timer gains 0.08 a frame, counting the frame stepped by Press: 7 x 0.08 = 0.56 is past
    // half way, where the line is fully out. 12 x 0.08 = 0.96 is not yet done and 13 x 0.08 = 1.04
    // is, but the latch waits for the frame after that.
    StepFrames(6);  // seven frames: the shot's timer at 0.56
    EXPECT_EQ(line->GetPosition(1), pole->transform().position());
    StepFrames(6);
    EXPECT_EQ(order.size(), 2u) << "the thirteenth frame takes the timer past 1";
    StepFrames(1);
    EXPECT_EQ(order.back(), "latch") << "latched in the next frame, the one that finds the shot done";
    EXPECT_NE(grapple->movementSource()->movement(), Vector3(0, 0, 0));

    // Counted from the latch frame, so the time compared below is the flight alone, without the
    // shot.
    const int frames = StepUntilDone();
    ASSERT_GT(frames, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"shoot", "grappled", "latch", "complete"}));
    EXPECT_LE(glm::distance(Feet(), Vector3(0, 2, 9)), 1.3f)
        << "arrived at the aim, within a metre of a step";
    // About 8.9 m at 10 m/s.
    EXPECT_NEAR(frames * kFrame, 0.89f, 0.15f);
    EXPECT_EQ(grapple->currentState(), State::Chilling);
    EXPECT_FALSE(hero.actor->gates().Holds(GateState::Grappling));
    EXPECT_EQ(grapple->mostRecentGrapplingPoint(), pole);
    // A finish sets this fall speed. The tests of early endings use it as a mark, expecting any
    // other value there.
    EXPECT_FLOAT_EQ(hero.controller->fallSpeed(), Actor_Grapple::kFinishFallSpeed);
    EXPECT_TRUE(HoldsNothing());
    EXPECT_FALSE(line->enabled());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Logged();
}

// The speed curve scales the pull toward the point by progress; the bump curve lifts the flight into
// an arc above the straight way.
TEST_F(GrappleTest, TheFlightFollowsItsCurves) {
    // The lift starts at 0.4 and is gone by half way, so the second half of the flight is drawn by
    // the pull toward the aim alone.
    bumpCurve = engine::AnimationCurve({{0, 0.4f, 0, 0}, {0.5f, 0, 0, 0}, {1, 0, 0, 0}});
    Point("Pole", {0, 1, 15}, PointType::ZipToPoint, {0, -1, 0});  // aims along the floor
    Build();
    // Set after Build because Build installs the flat curve, which would replace one set earlier.
    // The bump curve is the other way round, since Build takes it from the field.
    grapple->SetSpeedCurve(engine::AnimationCurve({{0, 0.5f, 0, 0}, {1, 1.5f, 0, 0}}));
    Press();
    StepFrames(13);  // latched; the first flight step ran
    ASSERT_NE(grapple->movementSource(), nullptr);
    const Vector3 first = grapple->movementSource()->movement();
    // At progress 0: half speed toward the point, plus the bump's 0.4 x 15 m/s straight up.
    EXPECT_NEAR(first.z, 0.5f * kSpeed, 0.3f);
    EXPECT_NEAR(first.y, 0.4f * Actor_Grapple::kBumpSpeed, 0.5f);
    // Starts at floor height. The straight way from (0, 0, 0) to (0, 0, 15) stays on the floor, so
    // whatever height is gained comes from the bump curve.
    float highest = 0;
    float fastest = 0;
    // Has no frame limit of its own: it ends because a flight that does not arrive runs into its
    // timeout.
    while (grapple->grappling()) {
        StepFrames(1);
        highest = std::max(highest, Feet().y);
        // The source is gone after the step that finishes the flight, so the last round has none
        // to measure.
        if (const MovementSource* source = grapple->movementSource())
            fastest = std::max(fastest, glm::length(source->movement()));
    }
    EXPECT_GT(highest, 0.5f) << "the arc rose above the straight way along the floor";
    EXPECT_GT(fastest, 1.2f * kSpeed) << "the speed curve passed 1 toward the end";
}

// The point jumps 6 m sideways three frames after the latch. Arriving near the new place is
// possible only if the aim is read again during the flight and not fixed at the shot.
TEST_F(GrappleTest, AFlightFollowsAMovingPoint) {
    GrapplingPoint* pole = Point("Pole", {0, 1, 10});
    Build();
    Press();
    StepFrames(16);
    pole->transform().SetPosition({6, 1, 10});
    ASSERT_GT(StepUntilDone(), 0);
    EXPECT_LE(glm::distance(Feet(), Vector3(6, 1, 10)), 1.3f);
}

// A wall in the way: the flight gives up after 1.666 times the straight time at its speed.
TEST_F(GrappleTest, AFlightThatCannotArriveEndsAfterItsTimeout) {
    // Fills z 3.75 to 4.25 over the full height from 0 to 4. The straight way to (0, 1, 10)
    // crosses z 4 at a height of 0.4, so it is blocked.
    Box("Wall", {0, 2, 4}, {6, 4, 0.5f});
    GrapplingPoint* pole = Point("Pole", {0, 1, 10});
    Build();
    EventRecorder completed(grapple->grappleCompleteEvent());
    Press();
    const int frames = StepUntilDone();
    ASSERT_GT(frames, 0);
    // 10 m at 10 m/s is 1 s, times 1.666. With the 0.26 s of the shot's thirteen frames that makes
    // about 1.93 s from press to end, and two frames of slack cover the rounded distance and the
    // frame spent in Press.
    const float timeout = 10 / kSpeed * Actor_Grapple::kTimeoutFactor;
    EXPECT_NEAR(frames * kFrame, 0.26f + timeout, 2 * kFrame);
    EXPECT_LT(Feet().z, 4) << "held by the wall";
    EXPECT_EQ(completed.count(), 1u);
    // Giving up on time still counts as a finished grapple: complete fires and the point becomes
    // the most recent one, unlike the early endings tested further down.
    EXPECT_EQ(grapple->mostRecentGrapplingPoint(), pole);
    EXPECT_TRUE(HoldsNothing());
}

// Losing the target in mid-flight still announces complete exactly once, so listeners waiting for
// the end are released, but no recent point remains to be locked out.
TEST_F(GrappleTest, APointDestroyedInFlightEndsTheGrapple) {
    GrapplingPoint* pole = Point("Pole", {0, 1, 12});
    Build();
    EventRecorder completed(grapple->grappleCompleteEvent());
    Press();
    StepFrames(16);
    engine::Destroy(&pole->gameObject());
    // Leaves room for the destruction to take effect and for the grapple to notice it in an
    // update.
    StepFrames(2);
    EXPECT_FALSE(grapple->grappling());
    EXPECT_EQ(completed.count(), 1u);
    EXPECT_EQ(grapple->mostRecentGrapplingPoint(), nullptr);
    EXPECT_TRUE(HoldsNothing());
    EXPECT_FALSE(line->enabled());
}

// Standing exactly where the flight aims, there is nowhere to go: the grapple ends in the frame of
// the press instead of dividing its progress by the zero distance.
TEST_F(GrappleTest, AGrappleFromItsOwnAimEndsAtOnce) {
    GrapplingPoint* pole = Point("Pole", {0, 3, 5});
    // The zone offers the point whatever the view would say about it, so the test does not depend
    // on where the point lies on the screen.
    MakeZone({0, 1, 0}, pole);
    Build();
    // Set after Build, because the feet are only known once the hero has settled on the floor. No
    // frame runs between here and Press, so the choice made in Build still stands.
    pole->SetPositionOffset(Feet() - pole->transform().position());  // aims at his feet
    ASSERT_EQ(grapple->currentGrapplingPoint(), pole);
    ASSERT_LT(glm::distance(Feet(), pole->OffsetPosition()), 1e-4f);
    EventRecorder completed(grapple->grappleCompleteEvent());
    EventRecorder latched(grapple->grappleLatchOnAndPullEvent());
    Press();
    EXPECT_FALSE(grapple->grappling());
    EXPECT_EQ(grapple->currentState(), State::Chilling);
    EXPECT_EQ(completed.count(), 1u);
    EXPECT_EQ(latched.count(), 0u);
    EXPECT_TRUE(HoldsNothing());
    EXPECT_FALSE(line->enabled());
    // Twenty frames reach past the fourteenth, where a shot left running would latch. The counts
    // checked afterwards show that none was.
    StepFrames(20);
    EXPECT_EQ(completed.count(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "no velocity that is not a number\n" << Logged();
}

// Listens for the shot event as well as checking the state, so a shot that started and ended
// within these frames would still be caught.
TEST_F(GrappleTest, APressWithNoPointInViewStartsNothing) {
    Build();
    EventRecorder<GrapplingPoint*> shots(grapple->shootGrappleEvent());
    Press();
    StepFrames(2);
    EXPECT_EQ(shots.count(), 0u);
    EXPECT_EQ(grapple->currentState(), State::Chilling);
    EXPECT_TRUE(HoldsNothing());
}

// The point just grappled is not offered again for 4 s after the grapple started, by the view or
// by a zone; past that, a zone offers it again.
TEST_F(GrappleTest, TheLastPointIsLockedOutForFourSecondsAfterTheGrappleStarted) {
    GrapplingPoint* pole =
        Point("Pole", {0, 1.5f, 4}, PointType::ZipToPoint, {0, -1.5f, -3});  // aims at (0, 0, 1)
    GrapplingPoint* other = Point("Other", {6, 0, 10});
    Build();
    ASSERT_EQ(grapple->currentGrapplingPoint(), pole);
    Press();
    // The aim is only about a metre from where he stands, so the flight is over soon after the
    // latch and most of the 4 s are still to run.
    ASSERT_GT(StepUntilDone(), 0);
    ASSERT_EQ(grapple->mostRecentGrapplingPoint(), pole);
    StepFrames(1);
    EXPECT_EQ(grapple->currentGrapplingPoint(), other);
    // Built around the hero's new place, since he has moved. While the point is locked, this zone
    // must not be read as handing out none, which could hide the other point too.
    GrappleZone* zone = MakeZone(Feet() + Vector3(0, 1, 0), pole);
    StepFrames(2);
    EXPECT_EQ(grapple->currentGrapplingPoint(), other)
        << "a zone handing out the locked point lets the view decide";
    // Steps only what is missing to 3.9 s, since the lock counts from the start of the grapple and
    // the flight has used part of it. The further 0.2 s reaches 4.1, just past the limit.
    StepSeconds(3.9f - grapple->timeSinceGrapple());
    EXPECT_EQ(grapple->currentGrapplingPoint(), other);
    StepSeconds(0.2f);
    EXPECT_EQ(grapple->currentGrapplingPoint(), pole) << "the zone offers it again";
    // Past the 4 s a zone's none is final, so the other point is not offered even though the view
    // could choose it.
    zone->AssignGrapplingPoint(nullptr);
    StepFrames(1);
    EXPECT_EQ(grapple->currentGrapplingPoint(), nullptr);
}

// ---- the pull ----------------------------------------------------------------------------------------

TEST_F(GrappleTest, APullDragsTheEnemyInFrontOfTheHeroAndLetsItGo) {
    // The enemy's point sits at height 2.05 and z 9, about 9.1 m from the place distances are
    // measured from, well within range.
    Enemy grunt = MakeEnemy({0, 1.05f, 9});
    Build();
    ASSERT_EQ(grapple->currentGrapplingPoint(), grunt.point);
    EventRecorder grappled(grunt.point->gotGrappledEvent());
    Press();
    EXPECT_EQ(grappled.count(), 1u);
    // With the frame in Press this is the fourteenth, the latch, so the enemy's requests exist but
    // he has hardly moved.
    StepFrames(13);
    EXPECT_EQ(grapple->grapplingEnemy(), grunt.body.actor);
    ASSERT_NE(grapple->enemyMovementSource(), nullptr);
    EXPECT_EQ(grapple->enemyMovementSource()->tag(), "Enemy Grapple");
    EXPECT_EQ(grapple->enemyMovementSource()->priorityLevel(), MovementPriorityLevel::Grapple);
    EXPECT_TRUE(grunt.body.mover->gravityFreezeGroup().GravityFrozen());
    // The flat speed curve makes the pull exactly kSpeed long, which is why the tolerance can be
    // this small.
    EXPECT_NEAR(glm::length(grapple->enemyMovementSource()->movement()), kSpeed, 1e-3f);
    EXPECT_LT(grapple->enemyMovementSource()->movement().z, 0) << "toward the hero";

    ASSERT_GT(StepUntilDone(), 0);
    // The spot a metre ahead of him and a metre up; the pull ends within 2 m of it.
    EXPECT_LE(glm::distance(grunt.body.position(), Feet() + Vector3(0, 1, 1)), 2.3f);
    EXPECT_GT(grunt.body.position().z, 1) << "in front of him, not through him";
    // Together with the check before it, this brackets where he is let go: the spot lies at z 1
    // and the pull stops within 2 m of it, so he ends up between 1 and 4.
    EXPECT_LT(grunt.body.position().z, 4);
    EXPECT_TRUE(grunt.body.mover->movementGroup().movementSources().empty());
    EXPECT_FALSE(grunt.body.mover->gravityFreezeGroup().GravityFrozen());
    EXPECT_EQ(grapple->grapplingEnemy(), nullptr);
    EXPECT_EQ(grapple->mostRecentGrapplingPoint(), grunt.point);
    EXPECT_TRUE(HoldsNothing()) << "the hero stood still and holds nothing";
    EXPECT_LT(glm::distance(Feet(), Vector3(0, 0, 0)), 0.1f);
}

// A warper holding its place within reach (its band reaches from 0 to 100): it warps or strikes.
TEST_F(GrappleTest, AWarperInTheMiddleOfAWarpSlipsThePullAndIsNotStunned) {
    const engine::Prefab* zap = engine::Assets::Create<engine::Prefab>(
        "Zap", [](engine::GameObject& root) { root.AddComponent<Attack>()->SetLength(0.2f); });
    Actor_EnemyAI_Warper* warper = nullptr;
    GrapplingPoint* point = nullptr;
    Actor_Enemy* enemy = nullptr;
    const auto body = MakePlatformCharacter<Actor_MovementHover>(
        "Warper", {0, 2, 9}, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            point = Child(object, "Warper Point", {0, 0, 0})->AddComponent<GrapplingPoint>();
            point->SetGrapplePointType(PointType::PullToMe);
            enemy = object.AddComponent<Actor_Enemy>();
            enemy->SetEnemyType(EnemyType::Warper);
            warper = object.AddComponent<Actor_EnemyAI_Warper>();
            warper->SetGrapplingPoint(point);
            warper->SetApproachDistanceRange({0, 100});
            warper->SetAttackDistanceRange({0, 20});
            warper->SetAttackPrefab(zap);
            list.insert(list.end(), {enemy, object.AddComponent<Actor_Attack>(), warper});
        });
    // The actor is known only once the character has been made, so the owner is set here and not
    // in the callback that creates the point.
    point->SetParentActor(body.actor);
    body.mover->SetHoverHeight(1);
    Build();
    // Needs the hero as its target, so it has to come after Build.
    enemy->GainAggro(hero.actor);
    // Waits up to 3000 frames, a minute of play, for the warper to start a warp by its own choice.
    // The press follows without a frame between, so the shot starts while the warp is under way.
    ASSERT_GT(StepUntil([&] { return warper->warping(); }, 3000), 0);
    ASSERT_EQ(grapple->currentGrapplingPoint(), point);
    const Vector3 at = body.position();
    Press();
    // The shot needs fourteen frames, so 60 leaves plenty. A real pull from z 9 would also end in
    // time, which is why the position and the state are checked as well.
    ASSERT_GT(StepUntilDone(60), 0) << "the pull ends as soon as the shot has latched";
    EXPECT_TRUE(warper->warping());
    EXPECT_NE(warper->stateName(), "State_Grappled");
    EXPECT_EQ(grapple->grapplingEnemy(), nullptr);
    EXPECT_TRUE(HoldsNoGrappleRequest(*body.mover));
    EXPECT_LT(std::fabs(body.position().z - at.z), 0.5f) << "not dragged toward the hero";
}

// The counterpart to the enemy pull: the shot runs its full length and the line shows, but with no
// owner to drag there is no pulling phase after the latch.
TEST_F(GrappleTest, APullPointWithoutAnOwnerLatchesAndFinishesAtOnce) {
    GrapplingPoint* hook = Point("Hook", {0, 1, 8}, PointType::PullToMe);
    Build();
    EventRecorder latched(grapple->grappleLatchOnAndPullEvent());
    EventRecorder completed(grapple->grappleCompleteEvent());
    Press();
    EXPECT_TRUE(line->enabled());
    StepFrames(13);
    EXPECT_EQ(latched.count(), 1u);
    EXPECT_EQ(completed.count(), 1u) << "in the latch's own frame";
    EXPECT_FALSE(grapple->grappling());
    EXPECT_EQ(grapple->mostRecentGrapplingPoint(), hook);
    EXPECT_TRUE(HoldsNothing());
}

// ---- what ends a grapple early ---------------------------------------------------------------------

struct EndCase {
    const char* name;
    // Takes the base fixture because GrappleEndTest names EndCase among its bases and so can only
    // be declared after it. The endings cast down, which holds because only GrappleEndTest runs
    // them.
    std::function<void(GrappleTest&)> end;
};

// The fixture's members are protected and the endings are free lambdas, so the accessors below
// open just the parts that they need.
class GrappleEndTest : public GrappleTest,
                       public ::testing::WithParamInterface<std::tuple<EndCase, bool /* pulling */>> {
public:
    Actor_HealthAndDeath& Health() { return *health; }
    Actor_Teleport& Teleport() { return *teleport; }
    Actor_MultiplayerTether& Tether() { return *tether; }
    Actor_Grapple& Grapple() { return *grapple; }
    movement_test::Character& Hero() { return hero; }
};

// One body serves both kinds of grapple. The enemy is made in both, so the checks on his mover
// also show that a flight leaves him alone.
TEST_P(GrappleEndTest, AnEndingMidwayRemovesEveryRequestAndNothingMovesAfterwards) {
    const bool pulling = std::get<1>(GetParam());
    Enemy grunt = MakeEnemy({0, 1.05f, 12});
    if (!pulling) {
        // Takes the enemy's point out of the choice, leaving the pole as the only point that can
        // be grappled.
        grunt.point->SetEnabled(false);
        Point("Pole", {0, 1, 12});
    }
    Build();
    EventRecorder completed(grapple->grappleCompleteEvent());
    Press();
    // Seventeen frames with the one in Press, three of them since the latch. The target is 12 m
    // away, over a second of travel, so neither a flight nor a pull can have finished by itself.
    StepFrames(16);  // latched, under way
    ASSERT_TRUE(grapple->grappling());
    ASSERT_EQ(grapple->grapplingEnemy() != nullptr, pulling);

    // References that turn null when their object is destroyed. The raw pointers of the fixture
    // cannot tell, so the checks after the ending go through these.
    const engine::Ref<Actor_Grapple> held = grapple;  // a form switch destroys it
    const engine::Ref<engine::LineRenderer> shownLine = line;
    std::get<0>(GetParam()).end(*this);
    EXPECT_EQ(completed.count(), 1u);
    if (const Actor_Grapple* live = held.Get()) {
        EXPECT_FALSE(live->grappling());
        EXPECT_EQ(live->currentState(), State::Chilling);
        EXPECT_EQ(live->mostRecentGrapplingPoint(), nullptr) << "only a finished grapple counts";
        EXPECT_EQ(live->movementSource(), nullptr);
        EXPECT_EQ(live->grapplingEnemy(), nullptr);
    }
    if (const engine::LineRenderer* l = shownLine.Get()) {
        EXPECT_FALSE(l->enabled());
    }
    EXPECT_FALSE(hero.actor->gates().Holds(GateState::Grappling));
    EXPECT_TRUE(HoldsNoGrappleRequest(*hero.mover));
    EXPECT_TRUE(grunt.body.mover->movementGroup().movementSources().empty());
    EXPECT_FALSE(grunt.body.mover->gravityFreezeGroup().GravityFrozen());
    // Only a proper finish sets that fall speed. Finding it here would mean that an early ending
    // went through the finishing path.
    EXPECT_NE(hero.controller->fallSpeed(), Actor_Grapple::kFinishFallSpeed);

    // Nothing carries on: no second complete, the hero does not fly on, the grunt is not dragged.
    const Vector3 heroAt = Feet();
    const Vector3 gruntAt = grunt.body.position();
    // In a second a flight or pull still running would cover up to 10 m, so the 0.2 m allowed
    // below cannot hide one. Only z is compared, as both may still fall to the floor.
    StepSeconds(1);
    EXPECT_EQ(completed.count(), 1u);
    EXPECT_LT(std::fabs(Feet().z - heroAt.z), 0.2f);
    EXPECT_LT(std::fabs(grunt.body.position().z - gruntAt.z), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, GrappleEndTest,
    ::testing::Combine(
        ::testing::Values(
            EndCase{"Death", [](GrappleTest& t) { veyran::testing::Kill(static_cast<GrappleEndTest&>(t).Health()); }},
            EndCase{"Teleport",
                    [](GrappleTest& t) {
                        veyran::testing::StartTeleport(static_cast<GrappleEndTest&>(t).Teleport());
                    }},
            EndCase{"TetherPullBack",
                    [](GrappleTest& t) { static_cast<GrappleEndTest&>(t).Tether().tetherEvent().Invoke(); }},
            EndCase{"MissionQuit", [](GrappleTest&) { Missions::missionQuitEvent().Invoke(nullptr); }},
            EndCase{"MissionFail", [](GrappleTest&) { Missions::missionFailEvent().Invoke(nullptr); }},
            EndCase{"BehaviourRemoved",
                    [](GrappleTest& t) {
                        // Only the behaviour is taken off the actor while its object lives on, so
                        // the grapple can still be asked for its state afterwards.
                        auto& test = static_cast<GrappleEndTest&>(t);
                        test.Hero().actor->RemoveBehaviour(&test.Grapple());
                    }},
            // A form switch takes the form's behaviours off the actor, then destroys their objects.
            EndCase{"FormSwitchedAway",
                    [](GrappleTest& t) {
                        auto& test = static_cast<GrappleEndTest&>(t);
                        // Removal comes first and destruction second. The pair must still announce
                        // complete only once, though both steps could end the grapple.
                        test.Hero().actor->RemoveBehaviours({&test.Grapple()});
                        engine::Destroy(&test.Grapple().gameObject());
                    }},
            // Destroyed while still listed, the behaviour lets go as it goes.
            EndCase{"ObjectDestroyed",
                    [](GrappleTest& t) {
                        // Destroys the object on the spot, without removing the behaviour first,
                        // so the checks that follow find the reference already null.
                        engine::DestroyImmediate(&static_cast<GrappleEndTest&>(t).Grapple().gameObject());
                    }}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<EndCase, bool>>& info) {
        // Names each pairing of an ending with a kind of grapple, for instance DeathWhilePulling
        // or DeathInFlight. The eight endings give sixteen tests.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "WhilePulling" : "InFlight");
    });

// A blow that does not kill leaves the grapple to run on; the killing blow ends it (above).
TEST_F(GrappleTest, ABlowThatDoesNotKillLeavesTheFlightRunning) {
    Point("Pole", {0, 1, 12});
    Build();
    Press();
    StepFrames(16);
    // One point of damage, meant to hurt without killing. The ending by death is triggered by the
    // damage that kills and not by being hit.
    DamageInfo hit;
    hit.amount = 1;
    health->DamageReceived(hit);
    StepFrames(1);
    EXPECT_TRUE(grapple->grappling());
    ASSERT_GT(StepUntilDone(), 0);
    // The flight ran on to the pole at z 12 and did not stop where the blow fell, which was still
    // close to the start.
    EXPECT_GT(Feet().z, 9);
}

// ---- starting ----------------------------------------------------------------------------------------

TEST_F(GrappleTest, ABusyHeroCannotGrapple) {
    Point("Pole", {0, 1, 10});
    Build();
    // Each obstacle is put in place, tried with a press and cleared before the next, so a refused
    // press can be blamed on that one alone. The last press shows that the earlier refusals left
    // nothing behind to block a start.
    veyran::testing::StartDodge(*dodge);
    Press();
    EXPECT_FALSE(grapple->grappling()) << "dodging";
    veyran::testing::FinishDodge(*dodge);
    veyran::testing::StartConversation(*conversation);
    Press();
    EXPECT_FALSE(grapple->grappling()) << "a conversation that stops gameplay";
    veyran::testing::SetConversing(*conversation, false);
    Press();
    EXPECT_TRUE(grapple->grappling()) << "free again";
}

// An attack queued in the frame of the press would start in that frame's attack update: the
// grapple's start cancels it.
TEST_F(GrappleTest, AGrappleStartDropsTheQueuedAttack) {
    Point("Pole", {0, 1, 10});
    Build();
    EventRecorder<Attack*> started(attack->attackStartEvent());
    // Queued between frames, so the request and the press meet in the same update. The attack
    // runner comes after the grapple, which therefore has its chance to drop the request.
    attack->AddAttackToQueue(engine::Assets::Create<engine::Prefab>(
        "Jab", [](engine::GameObject& root) { root.AddComponent<::Attack>(); }));
    Press();
    EXPECT_TRUE(grapple->grappling());
    // Further frames show that the attack was dropped and not merely put off until later in the
    // grapple.
    StepFrames(5);
    EXPECT_EQ(started.count(), 0u);
}

// ---- held-aim targeting --------------------------------------------------------------------------------

// The button held with the best point found: the aim is taken, the way a designer's hold mode would.
class GrappleTargetingTest : public GrappleTest {
protected:
    // Leaves the button down, unlike Press, because an aim is taken only while it is held. No
    // frame is stepped, so what follows sees the aim as it was first set.
    void TakeAim() {
        character->alienAbility1.UpdateButton(true);
        grapple->CheckTarget();
    }
    // Finds the aim's own yaw request by its tag, or returns null when no aim is held. Tests
    // assert that it is there before reading from it.
    const RotationSource* AimYaw() const {
        for (const RotationSource* source : hero.mover->yawRotationGroup().rotationSources())
            if (source->tag() == Actor_Grapple::kTargetTag) return source;
        return nullptr;
    }
};

TEST_F(GrappleTargetingTest, AHeldButtonTakesAimAtThePointUntilACancel) {
    // At equal x and z from the camera the heading is atan2(10, 10) = 45 degrees, the rotation
    // expected below.
    auto* point = Point("Right", {10, 1, 10});
    Build();
    ASSERT_EQ(grapple->currentGrapplingPoint(), point);
    EventRecorder<GrapplingPoint*> targets(grapple->newGrappleTargetEvent());
    EventRecorder completed(grapple->grappleCompleteEvent());
    TakeAim();

    EXPECT_EQ(grapple->currentState(), State::Targeting);
    ASSERT_EQ(targets.count(), 1u);
    EXPECT_EQ(targets.last(), point);
    ASSERT_NE(AimYaw(), nullptr);
    EXPECT_NEAR(AimYaw()->rotation(), 45, 1e-3f) << "from the camera's yaw rotator to the point";
    EXPECT_EQ(AimYaw()->smoothing(), Actor_Grapple::kTargetYawSmoothing);
    ASSERT_EQ(hero.mover->movementGroup().movementSources().size(), 1u);
    EXPECT_EQ(hero.mover->movementGroup().movementSources().front()->tag(), Actor_Grapple::kTargetTag);
    EXPECT_TRUE(hero.mover->gravityFreezeGroup().GravityFrozen());
    EXPECT_EQ(grapple->grappleButtonPrompt(), nullptr);

    StepFrames(10);  // aiming is no grapple: nothing shoots and nothing new is chosen
    EXPECT_EQ(grapple->currentState(), State::Targeting);
    EXPECT_FALSE(grapple->grappling());
    EXPECT_FALSE(line->enabled());

    veyran::testing::Kill(*health);
    EXPECT_EQ(grapple->currentState(), State::Chilling);
    // Both halves are needed: the first looks only for the tags of a running grapple, the second
    // for the aim's yaw request.
    EXPECT_TRUE(HoldsNoGrappleRequest(*hero.mover) && AimYaw() == nullptr);
    EXPECT_EQ(completed.count(), 0u) << "no grapple ran";
}

TEST_F(GrappleTargetingTest, WithNoPointTheAimKeepsTheCameraHeadingAndAReleasedButtonTakesNone) {
    Build();
    // Turned after Build, which creates the rotator. With no point to turn to, the aim should take
    // over this heading.
    rig->yawRotator()->SetEulerAngles({0, -30, 0});
    EventRecorder<GrapplingPoint*> targets(grapple->newGrappleTargetEvent());
    // Called with the button still up, so no aim may start. The same call succeeds in TakeAim once
    // the button is down.
    grapple->CheckTarget();
    EXPECT_EQ(grapple->currentState(), State::Chilling) << "the button is up";
    EXPECT_EQ(AimYaw(), nullptr);

    TakeAim();
    EXPECT_EQ(grapple->currentState(), State::Targeting);
    ASSERT_NE(AimYaw(), nullptr);
    // Compares by the angle between the two, so a heading reported as 330 degrees counts as -30.
    EXPECT_NEAR(engine::math::DeltaAngle(AimYaw()->rotation(), -30), 0, 1e-3f);
    EXPECT_EQ(targets.count(), 0u);
    EXPECT_FALSE(grapple->CanTarget());
}

// One input for a single aiming step and the turn it should give. Stick and mouse are added before
// the turn is worked out: half a stick and a mouse of 2 make 2.5 x 90 = 225 degrees per second.
struct AimCase {
    const char* name;
    // 4 turns at the full rate and 0 at a fifth of it: a stick of 0.6 at 0 gives 0.2 x 0.6 x 90 =
    // 10.8 degrees per second.
    int sensitivity;
    engine::Vector2 stick;
    engine::Vector2 mouse;
    float yawTurn;    // degrees per second
    // The sign is opposite to the input, because a negative pitch looks up: a stick of 0.5 gives a
    // negative turn and a mouse of -1 a positive one.
    float pitchTurn;  // degrees per second
};

class GrappleAimTest : public GrappleTargetingTest, public ::testing::WithParamInterface<AimCase> {};

// Makes one aiming call and compares the change with the rate times one frame. At 90 degrees per
// second and 0.02 s that is 1.8 degrees.
TEST_P(GrappleAimTest, TheStickAndTheMouseTurnTheAimBySensitivity) {
    const AimCase& c = GetParam();
    Settings::SetCameraSensitivity(c.sensitivity);
    Build();
    TakeAim();
    // Both angles are read before the input is set, so that only the turn made by the call is
    // measured and not the heading the aim started from.
    const float yaw = AimYaw()->rotation();
    const float pitch = grapple->targetPitch();  // the game camera's, while at rest
    character->joystickCameraAxis.SetAxisRaw(c.stick);
    character->mouseCameraAxis = c.mouse;
    grapple->AimCamera();
    EXPECT_NEAR(AimYaw()->rotation() - yaw, c.yawTurn * kFrame, 1e-4f);
    EXPECT_NEAR(grapple->targetPitch() - pitch, c.pitchTurn * kFrame, 1e-4f);
    // The pitch eases toward its target and the pivot shows where it is.
    const float eased = grapple->currentPitch();
    const float target = grapple->targetPitch();
    // A case that turns only the yaw leaves the target pitch at 0, where there is nothing to ease
    // toward and the two strict comparisons could not hold.
    if (target != 0) {
        EXPECT_LT(std::abs(engine::math::DeltaAngle(eased, target)), std::abs(target)) << "toward it";
        EXPECT_NE(eased, target) << "eased, not jumped";
    }
    EXPECT_NEAR(engine::math::DeltaAngle(aimPivot->transform().localEulerAngles().x, eased), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, GrappleAimTest,
    ::testing::Values(
        AimCase{"FullSensitivityStick", 4, {1, 0}, {0, 0}, 90, 0},
        AimCase{"LowSensitivityStick", 0, {0.6f, 0.5f}, {0, 0}, 0.2f * 0.6f * 90, 0.2f * 0.5f * -90},
        AimCase{"StickAndMouseAdd", 4, {0.5f, 0}, {2, -1}, 2.5f * 90, 90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GrappleTargetingTest, FocusingTurnsTheAimOntoThePoint) {
    auto* point = Point("High", {10, 10, 10});
    Build();
    ASSERT_EQ(grapple->currentGrapplingPoint(), point);
    TakeAim();
    grapple->FocusTarget();
    // The point is 10 m up and sqrt(200) = 14.14 m away along the ground, which is 35.26 degrees.
    // The expected pitch is 20 - 35.26 = -15.26, negative for looking up.
    const float elevation = engine::math::kRad2Deg * std::atan2(10.0f, std::sqrt(200.0f));
    EXPECT_NEAR(grapple->targetYaw(), 45, 1e-3f);
    EXPECT_NEAR(grapple->targetPitch(), 20 - elevation, 1e-3f)
        << "looking up at it, 20 degrees above the line";
    EXPECT_NEAR(AimYaw()->rotation(), 45, 1e-3f);
    // Focuses again after every frame, the way a held aim would be driven. The target pitch is
    // right after one call, but the eased pitch needs these repeats to come within 0.05 degrees of
    // it.
    for (int frame = 0; frame < 50; ++frame) {
        StepFrames(1);
        grapple->FocusTarget();
    }
    EXPECT_NEAR(grapple->currentPitch(), 20 - elevation, 0.05f);
}

// A switch is measured from the point now held, not from the middle of the view: a flick left from
// the far right point goes to the right one and not straight to the centre.
TEST_F(GrappleTargetingTest, AFlickOfTheStickSwitchesToTheNearestPointOnThatSide) {
    auto* centre = Point("Centre", {0, 1, 10});
    auto* right = Point("Right", {2, 1, 10});
    auto* farRight = Point("Far Right", {4, 1, 10});
    auto* left = Point("Left", {-3, 1, 10});
    // This point and the next are only 1 m to the right, closer to the centre than the right point
    // is. If being behind him or out of range did not rule them out, the first flick would land on
    // one of them.
    Point("Behind", {1, 1, -10});
    Point("Beyond Reach", {1, 1, 30});
    Build();
    ASSERT_EQ(grapple->currentGrapplingPoint(), centre);
    TakeAim();
    // Sets the stick and makes one switching check without stepping a frame, so each call is
    // exactly one reading of the stick and their order is the whole test.
    const auto flick = [&](float x) {
        character->moveAxis.SetAxisRaw({x, 0});
        grapple->CheckSwitchTarget();
        return grapple->currentGrapplingPoint();
    };
    // The stick counts as held over when the aim begins, so the first push does nothing. The 0
    // that follows readies it and the next 1 switches.
    EXPECT_EQ(flick(1), centre) << "the stick has to come back to the centre first";
    EXPECT_EQ(flick(0), centre);
    EXPECT_EQ(flick(1), right);
    EXPECT_EQ(flick(1), right) << "held over: no second switch";
    EXPECT_EQ(flick(0.3f), right) << "not back inside the centre band yet";
    // Readies the switch again. The 0.3 after it is too small to switch but does not use up the
    // readiness, so 0.9 then moves on without another return to the centre.
    flick(0.1f);
    EXPECT_EQ(flick(0.3f), right) << "not far enough out to switch";
    EXPECT_EQ(flick(0.9f), farRight);
    flick(0);
    EXPECT_EQ(flick(1), farRight) << "nothing further right: it stays";
    flick(0);
    EXPECT_EQ(flick(-1), right);
    flick(0);
    EXPECT_EQ(flick(-1), centre);
    flick(0);
    // The last step crosses from the centre to the left side, 3 m away, showing that the search
    // works in both directions from a point with neighbours on each side.
    EXPECT_EQ(flick(-1), left);
}

}  // namespace
