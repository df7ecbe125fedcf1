/*
 * Runs the heavy pick-up ability on one character in a small physics world and checks it through
 * button presses, simulated seconds and recorded events. The same button goes through the whole
 * cycle: a press lifts what is in reach or tears up a chunk, a second press throws it, and a
 * direct call drops it. Each phase takes time, so the tests step just short of a change, then just
 * past it. While lifting, throwing or dropping, the character holds one movement and one rotation
 * request, and leftovers of these are checked after each way out. Most tests must let him land
 * first, because the lift is refused in the air.
 */
#include "forms/abilities/actor_heavy_pick_up.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/rect_transform.h"
#include "forms/abilities/hud_heavy_pick_up.h"
#include "forms/ability_objects/heavy_pick_up_throw_zone.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "lift_world.h"
#include "player/camera/actor_camera2.h"
#include "story/missions/missions.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "ui/hud/hud.h"
#include "ui/menus/pause_receiver.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using engine::Vector3;
using lift_test::Lifter;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// Checks the axes one by one with non-fatal expectations, so a failure shows which axis is off and
// the test goes on. Callers widen the tolerance where physics or a whole frame of movement adds
// some slack.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The set is static and holds object references, so the raw component pointer is first wrapped as
// a reference to its game object. A carried object has to be in the set and a dropped one out of
// it again.
bool InCameraIgnoreSet(HeavyPickUp* rock) {
    return Actor_Camera2::blockerIgnoreObjects().contains(
        engine::Ref<engine::GameObject>(&rock->gameObject()));
}

class LiftTest : public lift_test::LiftWorld {
protected:
    LiftTest() {
        MakeFloor();
        jory = MakeLifter();
    }

    // Lets him land, then lifts `rock` to his hands.
    void LiftToHands(HeavyPickUp* rock) {
        // Without these frames he may still be in the air, where the lift refuses, and the press
        // would do nothing.
        StepFrames(5);
        Press(jory);
        // Half a second outlasts the lift: the object lies still for about 0.2 s and is in the
        // hands before 0.5 s have gone by.
        StepSeconds(0.5f);
        // A fatal assertion in a helper ends only the helper. The calling test runs on, so look at
        // the first failure reported when several follow.
        ASSERT_EQ(jory.lift->currentPickup(), rock);
        ASSERT_FALSE(jory.lift->pickingUp());
    }

    // Counts the requests at heavy pick-up priority on both the movement and the yaw group. A
    // result of 2 means he is held still and turned, one request in each group; 0 means he is free
    // to move, even if he still carries something.
    size_t HeldRequests() {
        size_t count = 0;
        for (const MovementSource* source : jory.hero.mover->movementGroup().movementSources())
            if (source->priorityLevel() == MovementPriorityLevel::HeavyPickUp) ++count;
        for (const RotationSource* source : jory.hero.mover->yawRotationGroup().rotationSources())
            if (source->priorityLevel() == RotationPriorityLevel::HeavyPickUp) ++count;
        return count;
    }

    Lifter jory;
};

// ---- lifting ---------------------------------------------------------------------------------------

TEST_F(LiftTest, APressLiftsTheObjectInReachToTheHandsWhileTheCharacterHoldsStill) {
    GameEventTrigger firstLift(engine::Assets::Create<GameEventData>("FirstLift"));
    int firstLifts = 0;
    GameEventManager::AddListener(firstLift.gameEventData.Get(), [&](const GameEventInfo&) { ++firstLifts; });
    const Vector3 rest{0.3f, kRockSize / 2, 1};
    HeavyPickUp* rock = MakeRock("Rock", rest);
    rock->SetGameEventTriggers({firstLift});
    EventRecorder lifts(jory.lift->pickUpEvent());
    std::vector<float> aligned;
    // Collects each yaw the mover is told to align to, so the test can see both the angle and that
    // a single lift sends it just once.
    jory.hero.mover->alignYawInputEvent().AddListener([&](const float& yaw) { aligned.push_back(yaw); });
    StepFrames(5);

    EXPECT_EQ(jory.lift->hoverPickUp(), rock);
    ButtonPrompt* prompt = jory.prompts->currentButtonPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->tag(), "Heavy Pick Up");
    EXPECT_EQ(prompt->buttonID(), "Character.AlienAbility1");
    EXPECT_EQ(prompt->priorityLevel(), ButtonPromptPriorityLevel::HeavyPickUp);
    EXPECT_FALSE(prompt->spammer());
    EXPECT_FALSE(prompt->stickToScreenEdge());
    ExpectNear(prompt->position(), rock->transform().position());
    int pressed = 0;
    // Listens on the prompt before the press, since the prompt is gone by the next frame.
    prompt->buttonPressedEvent().AddListener([&pressed] { ++pressed; });

    Press(jory);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(lifts.count(), 1u);
    EXPECT_EQ(lifts.last(), rock);
    EXPECT_TRUE(jory.lift->pickingUp());
    EXPECT_TRUE(jory.lift->doingAnything());
    EXPECT_TRUE(jory.lift->actor()->gates().Holds(GateState::DoingAnythingWithHeavy));
    EXPECT_TRUE(rock->pickedUp());
    EXPECT_EQ(rock->holdingActor(), jory.actor());
    EXPECT_TRUE(InCameraIgnoreSet(rock));
    EXPECT_TRUE(
        engine::Physics::GetIgnoreCollision(*rock->GetComponent<engine::Collider>(), *jory.hero.capsule));
    EXPECT_EQ(firstLifts, 1);
    // He holds still and turns to the rock.
    const MovementSource* hold = jory.hero.mover->movementGroup().movementSources().front();
    EXPECT_EQ(hold->priorityLevel(), MovementPriorityLevel::HeavyPickUp);
    EXPECT_EQ(hold->motionType(), MovementSource::MotionType::Override);
    EXPECT_EQ(hold->movement(), Vector3(0, 0, 0));
    EXPECT_EQ(hold->tag(), "Heavy Pickup");
    const RotationSource* turn = jory.hero.mover->yawRotationGroup().rotationSources().front();
    EXPECT_EQ(turn->priorityLevel(), RotationPriorityLevel::HeavyPickUp);
    // Yaw is measured from +z toward +x, so x comes first in the arctangent. Seen from the origin,
    // a rock at x 0.3 and z 1 gives atan2(0.3, 1), about 16.7 degrees.
    const float heading = std::atan2(rest.x, rest.z - jory.position().z) * engine::math::kRad2Deg;
    EXPECT_NEAR(turn->rotation(), heading, 0.5f);
    ASSERT_EQ(aligned.size(), 1u);
    EXPECT_NEAR(aligned.front(), heading, 0.5f);

    StepFrames(1);
    EXPECT_EQ(jory.prompts->currentButtonPrompt(), nullptr);  // no prompt while lifting
    // Together with the frame before it this stays inside the 0.2 s of rest. The 0.3 s that follow
    // carry the clock past the end of the lift.
    StepSeconds(0.14f);  // the first fifth of a second it lies where it was
    ExpectNear(rock->transform().position(), rest, 0.01f);
    StepSeconds(0.3f);
    ExpectNear(rock->transform().position(), HoldPoint(jory), 0.01f);
    EXPECT_FALSE(jory.lift->pickingUp());
    EXPECT_TRUE(jory.lift->holding());
    EXPECT_TRUE(jory.lift->actor()->gates().Holds(GateState::HoldingHeavy));
    EXPECT_TRUE(jory.lift->doingAnything());
    // Holding still belongs to the lift alone. Once the object is in his hands both requests must
    // be gone, or he could not walk while carrying.
    EXPECT_EQ(HeldRequests(), 0u);

    // Carried, it follows his hands.
    jory.hero.object->transform().SetPosition({2, 0, 3});
    StepFrames(1);
    ExpectNear(rock->transform().position(), HoldPoint(jory), 0.05f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(LiftTest, WithNothingInReachAPressTearsAChunkFromTheGroundThatRisesThreeTimesFaster) {
    // The fraction of its way to the hands that an object covers in the first frame it rises.
    auto firstStep = [this](HeavyPickUp* object, const Vector3& start) {
        // Skips the frames in which the object still lies at rest: the first one that finds it
        // more than 2 cm from the start is measured. Dividing by the whole way to the hands makes
        // lifts from different starting points comparable. If it never moves within 30 frames the
        // result is 0, which the checks at the end of the test reject.
        for (int frame = 0; frame < 30; ++frame) {
            StepFrames(1);
            const float moved = glm::distance(object->transform().position(), start);
            if (moved > 0.02f) return moved / glm::distance(start, HoldPoint(jory));
        }
        return 0.0f;
    };
    EventRecorder spawned(jory.lift->spawnPickUpEvent());
    StepFrames(5);
    EXPECT_EQ(jory.lift->hoverPickUp(), nullptr);
    EXPECT_EQ(jory.prompts->currentButtonPrompt(), nullptr);
    Press(jory);
    ASSERT_EQ(spawned.count(), 1u);
    HeavyPickUp* chunk = spawned.last().Get();
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(jory.lift->currentPickup(), chunk);
    // A spawned chunk has to live in the character's own scene, whichever scene would otherwise
    // receive new objects.
    EXPECT_EQ(chunk->gameObject().scene(), jory.hero.object->scene());
    // One metre ahead of him and half a rock's height up, so that the chunk starts out resting on
    // the floor.
    const Vector3 spawnPoint = jory.position() + Vector3(0, kRockSize / 2, 1);
    ExpectNear(chunk->transform().position(), spawnPoint, 0.01f);
    const float chunkStep = firstStep(chunk, spawnPoint);
    StepSeconds(0.5f);
    ExpectNear(chunk->transform().position(), HoldPoint(jory), 0.01f);

    // A found rock, lifted the same way, covers a third as much in its first frame.
    jory.lift->Drop();
    // Long enough for the drop to end, for the chunk to come to rest and for the half-second wait
    // between lifts to pass.
    StepSeconds(1.5f);
    ASSERT_FALSE(jory.lift->doingAnything());
    const Vector3 rest = chunk->transform().position();
    // Lifts the very same chunk again, this time with false, so size and shape cannot explain the
    // difference in speed.
    jory.lift->PickUp(chunk, false);
    const float foundStep = firstStep(chunk, rest);
    // If the found object covers 0.10 of its way in the first frame, the torn chunk has to cover
    // between 0.28 and 0.32.
    EXPECT_NEAR(chunkStep, 3 * foundStep, 0.02f);
    // Two objects that never moved would satisfy the line above, as 0 equals three times 0, so the
    // slower step must be a real one.
    EXPECT_GT(foundStep, 0.05f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(LiftTest, ATornChunkNeedsItsTemplateAndSpawnPoint) {
    jory.lift->SetGroundPickupPrefab(nullptr);
    StepFrames(5);
    Press(jory);
    // The second press is there for the count below: the missing template is reported once, not at
    // each press.
    Press(jory);
    EXPECT_FALSE(jory.lift->doingAnything());
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error,
                  "Actor_HeavyPickUp on \"Jory\": tearing a chunk from the ground needs a chunk template"),
        1);

    // A template without the liftable component leaves nothing behind.
    jory.lift->SetGroundPickupPrefab(engine::Assets::Create<engine::Prefab>(
        "Pebble", [](engine::GameObject& root) { root.SetName("Pebble"); }));
    // This template passes the null check, so the fault shows only after an object has been made
    // from it. That object must then be removed again.
    Press(jory);
    StepFrames(1);
    EXPECT_FALSE(jory.lift->doingAnything());
    EXPECT_EQ(engine::GameObject::Find("Pebble"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the chunk template \"Pebble\" has no HeavyPickUp"), 1);
}

TEST_F(LiftTest, AMissingCheckPointFindsNothingAndIsReportedWhenTheButtonIsUsed) {
    jory.lift->SetPickUpCheckPoint(nullptr);
    MakeRock("Rock", {0, kRockSize / 2, 1});
    EventRecorder spawned(jory.lift->spawnPickUpEvent());
    StepFrames(5);
    EXPECT_EQ(jory.lift->hoverPickUp(), nullptr);
    // The search for something in reach runs while frames pass, and it stays silent about the
    // missing point. Only the press reports it, which keeps the log from filling up.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    Press(jory);  // nothing is in reach, so he tears a chunk from the ground
    EXPECT_EQ(spawned.count(), 1u);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "Actor_HeavyPickUp on \"Jory\": it has no pick-up check point"),
        1);
}

// ---- the lift's guard --------------------------------------------------------------------------------

struct GuardCase {
    // Goes into the generated test name. googletest accepts only letters, digits and underscores
    // there, and a name may occur once in a suite.
    std::string name;
    // Called with true to raise the state and with false to end it. It receives the fixture as
    // well as the character, because some states begin or end only as time passes.
    std::function<void(LiftTest&, Lifter&, bool on)> set;
};

class LiftGuardTest : public LiftTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(LiftGuardTest, RefusesTheLiftWhileItHoldsButStillPrompts) {
    HeavyPickUp* rock = MakeRock("Rock", {0, kRockSize / 2, 1});
    StepFrames(5);
    GetParam().set(*this, jory, true);
    Press(jory);
    EXPECT_FALSE(jory.lift->doingAnything());
    EXPECT_FALSE(rock->pickedUp());

    // The same press works once the state has ended. This shows that the rock was in reach all
    // along and that the state alone caused the refusal.
    GetParam().set(*this, jory, false);
    StepFrames(1);
    Press(jory);
    EXPECT_TRUE(jory.lift->pickingUp());
    EXPECT_TRUE(rock->pickedUp());
}

// The guard's set is checked state by state with every other gate's; these cases show it is asked,
// with states their owners really raise, and its own rule (airborne).
INSTANTIATE_TEST_SUITE_P(
    States, LiftGuardTest,
    ::testing::Values(
        GuardCase{"Dead", [](LiftTest&, Lifter& l, bool on) { veyran::testing::SetDead(*l.health, on); }},
        GuardCase{"ConversationStopsGameplay",
                  [](LiftTest&, Lifter& l, bool on) { veyran::testing::SetConversing(*l.conversation, on); }},
        // A real dash in place: the dodge itself says whether it dashes, frame by frame.
        GuardCase{"Dodging",
                  [](LiftTest&, Lifter& l, bool on) {
                      if (on) {
                          // The dash is set to 0.4 s over no distance, so he stays within reach of
                          // the rock. The branch that ends it steps 0.45 s, just longer than the
                          // dash.
                          l.dodge->SetDodge(0.4f, 0, engine::AnimationCurve::Constant(0, 1, 1), 0, 0);
                          l.dodge->Dodge();
                      } else {
                          engine::Runtime::Current().StepSeconds(0.45f, 0.02f);  // the dash runs out
                      }
                  }},
        GuardCase{"Teleporting",
                  [](LiftTest&, Lifter& l, bool on) { veyran::testing::SetTeleporting(*l.teleport, on); }},
        GuardCase{"Paused", [](LiftTest&, Lifter&,
                               bool on) { on ? PauseReceiver::Pause() : PauseReceiver::Unpause(); }},
        GuardCase{"Airborne",
                  [](LiftTest& t, Lifter& l, bool on) {
                      if (on) {
                          // The jump alone may not yet count as being in the air, so a tenth of a
                          // second passes before the press.
                          l.hero.mover->Jump(8);
                          t.Settle(0.1f);
                      } else {
                          t.Settle(1.5f);  // back on the floor
                      }
                  }}),
    veyran::testing::CaseName());

// ---- throwing --------------------------------------------------------------------------------------

TEST_F(LiftTest, AThrowWithNoEnemyAheadGoesThrowForceMetresForwardAndASecondLiftWaitsHalfASecond) {
    HeavyPickUp* rock = MakeRock("Rock", {0, kRockSize / 2, 1});
    EventRecorder throws(jory.lift->throwEvent());
    LiftToHands(rock);
    // Placed only after the first lift, so that the first rock was the one candidate then. It is
    // close enough to be the next object lifted.
    MakeRock("Second", {0.6f, kRockSize / 2, 1.2f});
    rock->SetCanThrow(false);  // a designer's hold: the press does nothing
    Press(jory);
    EXPECT_FALSE(jory.lift->throwing());
    EXPECT_EQ(throws.count(), 0u);

    rock->SetCanThrow(true);
    Press(jory);
    EXPECT_TRUE(jory.lift->throwing());
    EXPECT_EQ(throws.count(), 1u);
    EXPECT_EQ(throws.last(), rock);
    // One movement and one rotation request: he stands still again for the throw, as he did for
    // the lift.
    EXPECT_EQ(HeldRequests(), 2u);
    StepSeconds(0.2f);  // still in his hands while he winds up
    EXPECT_TRUE(rock->pickedUp());
    ExpectNear(rock->transform().position(), HoldPoint(jory), 0.01f);
    // The press is now 0.32 s old. The release lies between 0.2 s, where the rock was still in his
    // hands, and this point.
    StepSeconds(0.12f);
    EXPECT_TRUE(rock->released());
    EXPECT_FALSE(rock->usingEndZone());
    EXPECT_FALSE(jory.lift->holding());
    // With no target the throw force serves as a distance: the aim is that many metres ahead of
    // him, at the height of his feet.
    ExpectNear(rock->targetPosition(), jory.position() + Vector3(0, 0, kThrowForce), 0.01f);
    ExpectNear(rock->startingPosition(), HoldPoint(jory), 0.05f);
    // The clock starts at the release, not at the press, so here it has barely begun.
    EXPECT_LT(jory.lift->timeSinceRelease(), 0.05f);

    // The release was less than 0.05 s ago, so this press comes 0.25 to 0.30 s after it and is
    // refused. After another 0.25 s the clock reads 0.50 to 0.55 s, and the next press is
    // accepted.
    StepSeconds(0.25f);  // the throw is over, but the next lift is not allowed yet
    EXPECT_FALSE(jory.lift->throwing());
    EXPECT_EQ(HeldRequests(), 0u);
    Press(jory);
    EXPECT_FALSE(jory.lift->doingAnything());
    StepSeconds(0.25f);
    Press(jory);
    EXPECT_TRUE(jory.lift->pickingUp());
    EXPECT_EQ(jory.lift->currentPickup()->gameObject().name(), "Second");
}

// One layout of enemies and the index of the one that should be aimed at. Positions are chosen for
// a character who stands at the origin and faces +z.
struct TargetCase {
    std::string name;
    struct Placed {
        EnemyType type;
        Vector3 feet;
    };
    std::vector<Placed> enemies;
    std::optional<size_t> winner;  // none: thrown straight ahead
};

class ThrowTargetTest : public LiftTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ThrowTargetTest, AimsAtTheRightEnemyOrStraightAhead) {
    const TargetCase& c = GetParam();
    // The enemies are made in the order of the case, so the winner's index fits this list too.
    std::vector<Enemy> enemies;
    for (size_t i = 0; i < c.enemies.size(); ++i)
        enemies.push_back(MakeEnemy("Enemy" + std::to_string(i), c.enemies[i].feet, c.enemies[i].type));
    HeavyPickUp* rock = MakeRock("Rock", {0, kRockSize / 2, 1});
    LiftToHands(rock);
    Press(jory);
    StepSeconds(0.32f);
    ASSERT_TRUE(rock->released());
    // The condition asks whether a winner is given, not whether its index is nonzero, so index 0
    // still means the first enemy.
    const Vector3 expected = c.winner ? enemies[*c.winner].actor->transform().position()
                                      : jory.position() + Vector3(0, 0, kThrowForce);
    ExpectNear(rock->targetPosition(), expected, 0.01f);
}

// Each layout isolates one rule. The enemy at (8, 4) is 8.9 m away but 63 degrees off his heading,
// so only the angle excludes it. In the last case the Shield is farthest at 9.7 m but not
// favoured; of the two favoured ones the Warper at 9 m beats the Flyer at 6.3 m.
INSTANTIATE_TEST_SUITE_P(
    Enemies, ThrowTargetTest,
    ::testing::Values(
        TargetCase{"NoneAbout", {}, std::nullopt},
        TargetCase{
            "OneFiveMetresAwayOrNearerIsNeverATarget", {{EnemyType::Simple1, {0, 0, 4.5f}}}, std::nullopt},
        TargetCase{
            "OneOutsideTheSixtyDegreeConeIsPassedOver", {{EnemyType::Simple1, {8, 0, 4}}}, std::nullopt},
        TargetCase{"OneBeyondThrowForceIsPassedOver", {{EnemyType::Simple1, {0, 0, 11}}}, std::nullopt},
        TargetCase{
            "TheFarthestOfTwoWins", {{EnemyType::Simple1, {0, 0, 6}}, {EnemyType::Simple2, {2, 0, 8.5f}}}, 1},
        TargetCase{"AFarFlyerBeatsANearerSimple",
                   {{EnemyType::Simple1, {-1, 0, 6}}, {EnemyType::Flyer, {1, 0, 9}}},
                   1},
        TargetCase{"AFlyerBeatsAFartherSimple",
                   {{EnemyType::Flyer, {-1, 0, 6}}, {EnemyType::Simple1, {1, 0, 9}}},
                   0},
        TargetCase{"TheFarthestOfTheFavouredWins",
                   {{EnemyType::Warper, {0, 0, 9}},
                    {EnemyType::Flyer, {-2, 0, 6}},
                    {EnemyType::Shield, {2, 0, 9.5f}}},
                   0}),
    veyran::testing::CaseName());

TEST_F(LiftTest, InsideAThrowZoneTheThrowGoesToItsPointWithItsOwnPrompt) {
    engine::GameObject* zoneObject = engine::GameObject::Create("Zone");
    zoneObject->SetLayer(Layer("Trigger"));
    auto* box = zoneObject->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    // The box reaches 3 m to each side of the origin, so he is inside the zone from the start,
    // while the throw point at (5, 0, 5) lies outside it.
    box->SetSize({6, 4, 6});
    auto* zone = zoneObject->AddComponent<HeavyPickUp_ThrowZone>();
    engine::GameObject* throwPoint = Child(*zoneObject, "ThrowPoint", {5, 0, 5});
    engine::GameObject* promptPoint = Child(*zoneObject, "PromptPoint", {0, 2, 2});
    zone->SetThrowPoint(throwPoint);
    zone->SetButtonPromptPoint(promptPoint);
    std::vector<float> aligned;
    jory.hero.mover->alignYawInputEvent().AddListener([&](const float& yaw) { aligned.push_back(yaw); });
    HeavyPickUp* rock = MakeRock("Rock", {0, kRockSize / 2, 1});
    LiftToHands(rock);
    // The lift has already sent a yaw of its own. Clearing the list leaves the throw's yaw as the
    // one entry expected below.
    aligned.clear();

    EXPECT_EQ(jory.lift->currentThrowZone(), zone);
    ButtonPrompt* prompt = jory.prompts->currentButtonPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->tag(), "Heavy Pick Up Throw Zone");
    EXPECT_EQ(prompt->buttonID(), "Character.AlienAbility1");
    ExpectNear(prompt->position(), {0, 2, 2});
    Press(jory);
    // From the origin the point (5, 0, 5) lies at 45 degrees, clearly different from straight
    // ahead, where a throw without a zone would go.
    const float heading = engine::math::YawOf(Vector3(5, 0, 5) - jory.position());
    ASSERT_EQ(aligned.size(), 1u);
    EXPECT_NEAR(aligned.front(), heading, 0.5f);
    StepSeconds(0.32f);
    ASSERT_TRUE(rock->released());
    // The flag tells a throw into a zone from an open one, for which it stays false.
    EXPECT_TRUE(rock->usingEndZone());
    ExpectNear(rock->targetPosition(), {5, 0, 5});
}

// ---- putting down ----------------------------------------------------------------------------------

TEST_F(LiftTest, ADropPutsTheObjectDownAtTheEndOfTheDropPathBesideTheCharacter) {
    HeavyPickUp* rock = MakeRock("Rock", {0, kRockSize / 2, 1});
    // The reference tells whether the object still exists. It is asserted before the raw pointer
    // is used again after a long step.
    const engine::Ref<HeavyPickUp> keptRock = rock;
    EventRecorder drops(jory.lift->dropEvent());
    LiftToHands(rock);
    jory.lift->Drop();
    EXPECT_TRUE(jory.lift->dropping());
    EXPECT_EQ(drops.count(), 1u);
    EXPECT_EQ(drops.last(), rock);
    EXPECT_EQ(HeldRequests(), 2u);
    // The drop takes half a second, so 0.25 s corresponds to 0.5 on the path's own scale from 0 to
    // 1. The path leads the pivot point, which is why the pivot height is taken off.
    StepSeconds(0.25f);  // halfway along the path, lowered by its pivot
    ExpectNear(rock->transform().position(),
               jory.dropPath->GetPointAtTime(0.5f, engine::EndOfPath::Stop) - Vector3(0, kPivot, 0), 0.1f);
    // Brings the total to 0.51 s, just past the end of the drop.
    StepSeconds(0.26f);
    ASSERT_TRUE(keptRock);
    EXPECT_FALSE(rock->pickedUp());
    EXPECT_FALSE(rock->released());  // put down, not thrown off toward a fixed world point
    EXPECT_EQ(rock->holdingActor(), nullptr);
    EXPECT_FALSE(InCameraIgnoreSet(rock));
    EXPECT_FALSE(
        engine::Physics::GetIgnoreCollision(*rock->GetComponent<engine::Collider>(), *jory.hero.capsule));
    EXPECT_FALSE(jory.lift->holding());

    StepSeconds(2);  // it stays where it was laid
    ASSERT_TRUE(keptRock);
    const Vector3 feet = jory.position();
    // The resting place is given relative to his feet, with the height set to the floor's 0, so
    // his own standing height does not enter the result.
    ExpectNear(rock->transform().position(), Vector3(feet.x, 0, feet.z) + RestAfterDrop(), 0.05f);
    EXPECT_FALSE(jory.lift->doingAnything());
    EXPECT_EQ(HeldRequests(), 0u);

    Press(jory);  // and can be lifted again
    EXPECT_EQ(jory.lift->currentPickup(), rock);
}

// One outside cause that makes him let go, whatever he is doing at the time.
struct ForcedCase {
    std::string name;
    std::function<void(Lifter&)> force;
};

class ForcedReleaseTest : public LiftTest, public ::testing::WithParamInterface<ForcedCase> {};

TEST_P(ForcedReleaseTest, PutsACarriedObjectDownWhereItIsHeld) {
    HeavyPickUp* rock = MakeRock("Rock", {0, kRockSize / 2, 1});
    const engine::Ref<HeavyPickUp> keptRock = rock;
    EventRecorder throws(jory.lift->throwEvent());
    LiftToHands(rock);
    GetParam().force(jory);
    // A forced release is announced through the throw event, although nothing is thrown: the
    // rock's released flag stays false. Listeners to that event have to expect both kinds.
    EXPECT_EQ(throws.count(), 1u);
    EXPECT_EQ(throws.last(), rock);
    // No time passes between the cause and these checks, so the whole clean-up has to happen
    // within the call itself.
    EXPECT_FALSE(jory.lift->doingAnything());
    EXPECT_FALSE(rock->pickedUp());
    EXPECT_FALSE(rock->released());
    EXPECT_EQ(HeldRequests(), 0u);
    EXPECT_EQ(jory.prompts->currentButtonPrompt(), nullptr);

    StepSeconds(2);  // it falls from his hands to the floor in front of him, whole
    ASSERT_TRUE(keptRock);
    const Vector3 at = rock->transform().position();
    EXPECT_NEAR(at.y, kRockSize / 2, 0.05f);
    // Compares on the ground plane only. The rock may roll or shift a little, but it has to land
    // within half a metre of the spot below his hands.
    EXPECT_LT(glm::distance(Vector3(at.x, 0, at.z), Vector3(0, 0, kHandsAhead)), 0.5f);
}

// The two mission events are sent with null as their argument, so the ability has to react without
// reading it.
INSTANTIATE_TEST_SUITE_P(
    Causes, ForcedReleaseTest,
    ::testing::Values(
        ForcedCase{"MissionQuit", [](Lifter&) { Missions::missionQuitEvent().Invoke(nullptr); }},
        ForcedCase{"MissionFailed", [](Lifter&) { Missions::missionFailEvent().Invoke(nullptr); }},
        ForcedCase{"FormUnloaded", [](Lifter& l) { l.actor()->RemoveBehaviour(l.lift); }}),
    veyran::testing::CaseName());

TEST_F(LiftTest, AMissionQuitMidLiftLeavesTheObjectWhereTheLiftHadBroughtIt) {
    HeavyPickUp* rock = MakeRock("Rock", {0, kRockSize / 2, 1});
    StepFrames(5);
    Press(jory);
    // Past the 0.2 s of rest and well before the lift ends, so the object is truly between floor
    // and hands.
    StepSeconds(0.26f);  // partway up
    ASSERT_TRUE(jory.lift->pickingUp());
    const Vector3 partway = rock->transform().position();
    // Makes sure that the rock has left the floor. Otherwise the checks on where it falls would
    // hold without any lift.
    ASSERT_GT(partway.y, kRockSize / 2 + 0.1f);
    Missions::missionQuitEvent().Invoke(nullptr);
    EXPECT_FALSE(jory.lift->doingAnything());
    EXPECT_FALSE(rock->pickedUp());
    EXPECT_EQ(HeldRequests(), 0u);
    StepSeconds(1);  // the lift is over for good: the rock falls straight down and stays
    EXPECT_NEAR(rock->transform().position().x, partway.x, 0.05f);
    EXPECT_NEAR(rock->transform().position().z, partway.z, 0.05f);
    EXPECT_NEAR(rock->transform().position().y, kRockSize / 2, 0.05f);
}

TEST_F(LiftTest, SwitchedOffMidThrowHeKeepsTheObjectAndIsFreeToThrowAgain) {
    HeavyPickUp* rock = MakeRock("Rock", {0, kRockSize / 2, 1});
    LiftToHands(rock);
    Press(jory);
    ASSERT_TRUE(jory.lift->throwing());
    jory.hero.object->SetActive(false);
    EXPECT_FALSE(jory.lift->throwing());
    EXPECT_EQ(HeldRequests(), 0u);
    jory.hero.object->SetActive(true);
    // Longer than the 0.32 s a throw needs to let go, so a throw still running in the background
    // would show up here.
    StepSeconds(0.5f);
    EXPECT_FALSE(rock->released());  // the throw that was cut off never lets go
    EXPECT_TRUE(jory.lift->holding());
    Press(jory);
    StepSeconds(0.32f);
    EXPECT_TRUE(rock->released());
}

// ---- the marker ------------------------------------------------------------------------------------

TEST_F(LiftTest, TheMarkerIsPlacedAboveTheObjectInReachAndNeverShows) {
    // Stands 4 m behind the origin and a little above the floor, so the point above the rock is in
    // front of the camera.
    engine::Camera* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->transform().SetPosition({0, 1.5f, -4});
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::RectTransform>();
    // With this anchor at zero the offset sets the size, 1000 by 600. The same two numbers appear
    // as factors in the expected position.
    canvas->SetAnchorMax({0, 0});
    canvas->SetOffsetMax({1000, 600});
    auto* marker = engine::GameObject::Create("Marker")->AddComponent<engine::RectTransform>();
    engine::GameObject* hudObject = engine::GameObject::Create("HUD");
    HUD_HeavyPickUp* widget = nullptr;
    {
        // Marker, canvas, actor and camera are all assigned before the batch closes, so the HUD
        // and its widget are set up as one.
        engine::CreationBatch batch(world());
        HUD* hud = hudObject->AddComponent<HUD>();
        widget = Child(*hudObject, "Lift", {0, 0, 0})->AddComponent<HUD_HeavyPickUp>();
        widget->SetMarker(marker);
        widget->SetCanvas(canvas);
        hud->SetCurrentActor(jory.actor());
        hud->AssignToCamera(camera);
    }
    HeavyPickUp* rock = MakeRock("Rock", {0.5f, kRockSize / 2, 1});
    StepFrames(5);
    // The marker belongs one metre above the rock. Viewport coordinates run from 0 to 1 and the
    // marker is placed from the centre, so a viewport x of 0.6 means 0.1 times 1000, or 100 units
    // to the right.
    const Vector3 viewport = camera->WorldToViewportPoint(rock->transform().position() + Vector3(0, 1, 0));
    EXPECT_NEAR(marker->anchoredPosition().x, (viewport.x - 0.5f) * 1000, 0.5f);
    EXPECT_NEAR(marker->anchoredPosition().y, (viewport.y - 0.5f) * 600, 0.5f);
    // The position is kept up to date although the marker's object stays inactive, so placing it
    // must not depend on its being shown.
    EXPECT_FALSE(marker->gameObject().activeSelf());

    EXPECT_TRUE(widget->CanDisplay());
    veyran::testing::StartConversation(*jory.conversation);
    EXPECT_FALSE(widget->CanDisplay());
}

}  // namespace
