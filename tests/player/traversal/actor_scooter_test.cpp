#include "player/traversal/actor_scooter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/attacks/actor_dodge.h"
#include "combat/damage/actor_health_and_death.h"
#include "engine/physics/box_collider.h"
#include "engine/runtime/runtime.h"
#include "foundation/gameevents/actor_trigger_objects.h"
#include "player/actor/actor_teleport.h"
#include "player/actor/actor_water.h"
#include "player/actor/water_zone.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement_simple.h"
#include "player/movement/character_world.h"
#include "player/movement/platform_mover_world.h"
#include "story/activities/cutscenes.h"
#include "story/activities/thrum_puzzle.h"
#include "story/conversations/actor_conversation.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace {

using engine::Vector3;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// ---- taking it out and putting it away, on the simple mover ----------------------------------------

class ActorScooterTest : public movement_test::PlatformMoverWorld {
protected:
    void SetUp() override {
        Floor();
        rider = MakePlatformCharacter<Actor_MovementSimple>(
            "Jory", {0, 1.1f, 0}, [this](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                model = engine::GameObject::Create("Scooter Model");
                model->transform().SetParent(&o.transform(), false);
                list.push_back(scooter = o.AddComponent<Actor_Scooter>());
                scooter->SetScooterMesh(model);
            });
    }
    MovementSourceGroup& movement() { return rider.mover->movementGroup(); }
    RotationSourceGroup& yaw() { return rider.mover->yawRotationGroup(); }

    movement_test::PlatformCharacter<Actor_MovementSimple> rider;
    Actor_Scooter* scooter = nullptr;
    engine::GameObject* model = nullptr;  // the scooter's, a child of the rider
};

TEST_F(ActorScooterTest, EnablingHoldsOneOverridingPairAndRaisesTheEventOnlyWhenItWasAway) {
    EventRecorder<> enabled(scooter->enableScooterEvent());
    RotationSource facing(70, RotationPriorityLevel::UserInput, "Facing", 0);
    yaw().AddRotationSource(&facing);

    scooter->EnableScooter();
    ASSERT_TRUE(scooter->scooterEnabled());
    EXPECT_EQ(enabled.count(), 1u);
    ASSERT_EQ(movement().movementSources().size(), 1u);
    const MovementSource* push = movement().movementSources()[0];
    EXPECT_EQ(push->priorityLevel(), MovementPriorityLevel::Scooter);
    EXPECT_EQ(push->motionType(), MovementSource::MotionType::Override);
    EXPECT_EQ(push->tag(), "Scooter");
    EXPECT_FLOAT_EQ(scooter->rotationSource()->rotation(), 70);  // keeps the facing it had
    EXPECT_EQ(scooter->rotationSource()->priorityLevel(), RotationPriorityLevel::Scooter);

    // Again while out: a fresh pair replaces the first, no second event.
    scooter->EnableScooter();
    EXPECT_EQ(enabled.count(), 1u);
    EXPECT_EQ(movement().movementSources().size(), 1u);
    EXPECT_EQ(yaw().rotationSources().size(), 2u);  // the facing and the scooter's one

    // Off and on again: the event comes back.
    scooter->DisableScooter();
    EXPECT_FALSE(scooter->scooterEnabled());
    EXPECT_TRUE(movement().movementSources().empty());
    EXPECT_EQ(yaw().rotationSources().size(), 1u);
    scooter->EnableScooter();
    EXPECT_EQ(enabled.count(), 2u);
}

TEST_F(ActorScooterTest, TheHeroKeepsHisMomentumAsTheScooterSpeed) {
    MovementSource walk({3, 0, 4}, nullptr, MovementPriorityLevel::UserInput,
                        MovementSource::MotionType::Override, "Walk");
    movement().AddMovementSource(&walk);
    scooter->EnableScooter();
    StepFrames(1);  // without input nothing changes the speed; the shown speed is the frame's end's
    EXPECT_FLOAT_EQ(scooter->scooterSpeed(), 5);
    scooter->DisableScooter();
    StepFrames(1);
    EXPECT_FLOAT_EQ(scooter->scooterSpeed(), 0);
    scooter->EnableScooter();  // taken out again: from the movement he has now
    StepFrames(1);
    EXPECT_FLOAT_EQ(scooter->scooterSpeed(), 5);
}

TEST_F(ActorScooterTest, TheModelGrowsInWhenOutShrinksAwayAndGoesWithTheBehaviour) {
    engine::Ref<engine::GameObject> kept = model;
    StepFrames(1);
    EXPECT_FLOAT_EQ(model->transform().localScale().x, 0);  // away from the start: at nothing

    scooter->EnableScooter();
    StepFrames(1);
    EXPECT_NEAR(model->transform().localScale().x, 16 * kFrame, 1e-4f);  // a third of the way at once
    StepSeconds(0.5f);
    EXPECT_GT(model->transform().localScale().y, 0.99f);
    scooter->DisableScooter();
    StepSeconds(0.5f);
    EXPECT_LT(model->transform().localScale().z, 0.01f);

    scooter->EnableScooter();
    rider.actor->RemoveBehaviours({scooter});
    EXPECT_FALSE(scooter->scooterEnabled());
    EXPECT_TRUE(movement().movementSources().empty());
    StepFrames(1);
    EXPECT_FALSE(kept);
}

// ---- riding, on the shipped hero's body and mover --------------------------------------------------

// The hero on the custom controller with his own (unpolled) input, the scooter at 10 m/s, and the
// owners of what keeps him off it: conversation, health, dodge, teleport, and water through a
// detector.
class ScooterRideTest : public movement_test::CharacterWorld {
protected:
    static constexpr float kTopSpeed = 10;

    void Build(const Vector3& feet) {
        hero = MakeCharacter(feet, [this](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            const veyran::content::HeroInput input = veyran::content::AddHeroInput(o, false);
            character = input.character;
            list.insert(list.begin(), input.input);
            list.push_back(conversation = o.AddComponent<Actor_Conversation>());
            list.push_back(health = o.AddComponent<Actor_HealthAndDeath>());
            list.push_back(dodge = o.AddComponent<Actor_Dodge>());
            list.push_back(teleport = o.AddComponent<Actor_Teleport>());
            engine::GameObject* box = engine::GameObject::Create("Hero Detector");
            box->transform().SetParent(&o.transform(), false);
            box->transform().SetLocalPosition({0, kHeight / 2, 0});
            auto* collider = box->AddComponent<engine::BoxCollider>();
            collider->SetIsTrigger(true);
            collider->SetSize({2 * kRadius, kHeight, 2 * kRadius});
            auto* detector = o.AddComponent<Actor_TriggerObjects>();
            detector->SetBoxCollider(collider);
            list.push_back(detector);
            list.push_back(water = o.AddComponent<Actor_Water>());
            list.push_back(scooter = o.AddComponent<Actor_Scooter>());
            scooter->SetScooterSpeed(kTopSpeed);
        });
    }

    void TearDown() override { Cutscenes::SetInCutscene(false); }

    void TapAbility() {
        character->alienAbility1.UpdateButton(true);
        StepFrames(1);
        character->alienAbility1.UpdateButton(false);
    }
    void Stick(float x, float y) { character->moveAxis.SetAxisRaw({x, y}); }
    // Takes the scooter out with the button on the ground and pushes at `stick` for `seconds`.
    void RideOut(float stickY = 1, float seconds = 1) {
        StepSeconds(0.3f);  // settles on the floor
        TapAbility();
        ASSERT_TRUE(scooter->scooterEnabled());
        Stick(0, stickY);
        StepSeconds(seconds);
    }
    // A still pool around him (no reset): his detector finds it on the next frame.
    WaterZone* PoolAround(const Vector3& centre) {
        engine::GameObject* object = engine::GameObject::Create("Pool");
        object->SetLayer(Layer("Trigger"));
        object->transform().SetPosition(centre);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({6, 4, 6});
        return object->AddComponent<WaterZone>();
    }

    movement_test::Character hero;
    InputSystem_Character* character = nullptr;
    Actor_Conversation* conversation = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Dodge* dodge = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_Water* water = nullptr;
    Actor_Scooter* scooter = nullptr;
};

struct StickCase {
    std::string name;
    float stick;    // pushed straight ahead
    bool scooting;  // he counts as pushing
    float early;    // m/s after 12 frames
    float settled;  // m/s after two seconds
};

class ScooterStickTest : public ScooterRideTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(ScooterStickTest, OnLevelGroundTheSpeedRisesAtTwentyTowardTheStickBand) {
    Floor();
    Build({0, 0, 0});
    const StickCase& c = GetParam();
    RideOut(c.stick, 0);
    StepFrames(12);
    EXPECT_NEAR(scooter->scooterSpeed(), c.early, 0.01f);
    EXPECT_EQ(scooter->scooting(), c.scooting);
    StepSeconds(2);
    EXPECT_NEAR(scooter->scooterSpeed(), c.settled, 0.02f);
    EXPECT_NEAR(hero.mover->movementGroup().GetFinalMovement().z, c.settled, 0.05f);  // along his forward
    EXPECT_GE(hero.position().z, c.settled);                                          // and he rides it
}

INSTANTIATE_TEST_SUITE_P(Bands, ScooterStickTest,
                         ::testing::Values(StickCase{"Full", 1, true, 4.8f, 10},
                                           StickCase{"Half", 0.5f, true, 3.33f, 3.33f},
                                           StickCase{"Barely", 0.1f, false, 0, 0}),
                         veyran::testing::CaseName());

TEST_F(ScooterRideTest, LettingGoOnTheGroundBrakesAtTwentyFiveWithoutTurning) {
    Floor();
    Build({0, 0, 0});
    RideOut(1, 1);
    ASSERT_NEAR(scooter->scooterSpeed(), kTopSpeed, 0.01f);
    const float facing = scooter->rotationSource()->rotation();
    Stick(0.1f, 0);  // barely touched: not pushed, and no aim either
    StepFrames(10);
    EXPECT_NEAR(scooter->scooterSpeed(), kTopSpeed - 25 * 10 * kFrame, 0.01f);
    EXPECT_FLOAT_EQ(scooter->rotationSource()->rotation(), facing);
    EXPECT_FALSE(scooter->scooting());
}

TEST_F(ScooterRideTest, TurningCostsSpeedByTheTurnStillToGoAndLeansAgainstIt) {
    Floor();
    Build({0, 0, 0});
    RideOut(1, 1);
    Stick(1, 0);  // a quarter turn to the right at 180 degrees a second
    StepFrames(10);
    EXPECT_NEAR(scooter->rotationSource()->rotation(), 36, 0.01f);
    // 54 degrees still to go: the target is 10 x 0.73, approached at 20 m/s^2.
    EXPECT_NEAR(scooter->scooterSpeed(), 7.3f, 0.01f);
    EXPECT_LT(scooter->currentTilt(), 0) << "a turn toward +x rolls him to negative angles";
    StepSeconds(1);
    EXPECT_NEAR(scooter->rotationSource()->rotation(), 90, 0.01f);
    EXPECT_NEAR(scooter->scooterSpeed(), kTopSpeed, 0.01f);  // the turn done, back to full speed
    EXPECT_NEAR(scooter->currentTilt(), 0, 0.5f);
}

TEST_F(ScooterRideTest, ATurnOfAHundredDegreesOrMoreStillToGoGivesExactlyHalf) {
    Floor();
    Build({0, 0, 0});
    RideOut(1, 1);
    Stick(0, -1);    // straight back: 180 degrees to go
    StepFrames(15);  // 54 degrees turned, 126 still to go
    EXPECT_NEAR(scooter->rotationSource()->rotation(), 54, 0.01f);
    EXPECT_FLOAT_EQ(scooter->scooterSpeed(), kTopSpeed / 2);
}

TEST_F(ScooterRideTest, TheLeanIsHeldWithinThirtyFiveDegrees) {
    Box("Wide Floor", {0, -0.5f, 0}, {400, 1, 400});
    Build({0, 0, 0});
    scooter->SetScooterSpeed(40);  // fast enough that a quarter turn asks for far more lean
    RideOut(1, 2.5f);
    ASSERT_NEAR(scooter->scooterSpeed(), 40, 0.01f);
    Stick(-1, 0);
    float steepest = 0;
    for (int frame = 0; frame < 25; ++frame) {
        StepFrames(1);
        steepest = std::max(steepest, scooter->currentTilt());
    }
    EXPECT_GT(steepest, 34);
    EXPECT_LE(steepest, 35);
}

TEST_F(ScooterRideTest, InTheAirItSpeedsUpAtTenTurnsAtNinetyAndDoesNotLean) {
    Floor();
    Build({0, 20, 0});  // two seconds of fall
    StepFrames(2);
    TapAbility();
    ASSERT_TRUE(scooter->scooterEnabled());
    Stick(1, 1);  // 45 degrees right of ahead
    StepFrames(10);
    EXPECT_FALSE(hero.controller->grounded());
    EXPECT_NEAR(scooter->rotationSource()->rotation(), 90 * 10 * kFrame, 0.01f);
    // The target is cut by the turn still to go (27 degrees: x 0.865) but not reached in ten frames.
    EXPECT_NEAR(scooter->scooterSpeed(), 10 * 10 * kFrame, 0.01f);
    EXPECT_FLOAT_EQ(scooter->currentTilt(), 0);
    EXPECT_FALSE(scooter->scooting());
}

struct SlopeCase {
    std::string name;
    float pitch;    // degrees the ramp falls along +z (negative: rises)
    float settled;  // m/s with the stick fully forward
};

class ScooterSlopeTest : public ScooterRideTest, public ::testing::WithParamInterface<SlopeCase> {};

// Down 30 degrees the boost is 10 (target 20); up a slope steeper than 22.5 the full 5 is lost.
TEST_P(ScooterSlopeTest, TheSlopeUnderHimBoostsOrCostsTheTarget) {
    const SlopeCase& c = GetParam();
    Box("Ramp", {0, 0, 0}, {10, 1, 80}, {c.pitch, 0, 0});
    const float rad = glm::radians(c.pitch);
    // His feet a little above the ramp's top at z = -20.
    Build({0, 20 * std::tan(rad) + 0.5f / std::cos(rad) + 0.2f, -20});
    RideOut(1, 1.5f);
    ASSERT_TRUE(hero.controller->grounded());
    EXPECT_NEAR(scooter->scooterSpeed(), c.settled, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Ramps, ScooterSlopeTest,
                         ::testing::Values(SlopeCase{"Down30", 30, 20}, SlopeCase{"Up30", -30, 5},
                                           SlopeCase{"Down2", 2, 10}),
                         veyran::testing::CaseName());

TEST_F(ScooterRideTest, TheDownhillBoostDecaysByFiveASecondOnTheFlat) {
    Box("Ramp", {0, 5.5f, -10.0f}, {10, 1, 24}, {30, 0, 0});
    Floor();
    Build({0, 5.5f + 10 * std::tan(glm::radians(30.0f)) + 0.8f, -18});
    RideOut(1, 1.2f);
    ASSERT_GT(scooter->scooterSpeed(), 15);
    // Down off the ramp onto the floor: the speed falls as the boost decays (5 m/s^2), not at the
    // brake or the acceleration.
    for (int frame = 0; frame < 200 && hero.position().y > 0.05f; ++frame) StepFrames(1);
    ASSERT_LT(hero.position().y, 0.05f) << "never reached the floor";
    StepSeconds(0.2f);
    const float before = scooter->scooterSpeed();
    StepSeconds(0.4f);
    EXPECT_NEAR(before - scooter->scooterSpeed(), 5 * 0.4f, 0.15f);
}

// ---- what puts it away ------------------------------------------------------------------------------

struct BusyCase {
    std::string name;
    std::function<void(ScooterRideTest&)> enter;  // through the state's owner
    std::function<void(ScooterRideTest&)> leave;
};

class ScooterBusyTest : public ScooterRideTest, public ::testing::WithParamInterface<BusyCase> {
public:
    Actor_Conversation& Conversation() { return *conversation; }
    Actor_HealthAndDeath& Health() { return *health; }
    Actor_Dodge& Dodge() { return *dodge; }
    Actor_Teleport& Teleport() { return *teleport; }
    void Pool() { pool = PoolAround(hero.position()); }
    void DrainPool() { engine::Destroy(&pool->gameObject()); }
    WaterZone* pool = nullptr;
};

TEST_P(ScooterBusyTest, TheStatePutsARiddenScooterAwayAndRefusesTheButtonUntilItEnds) {
    Floor();
    Build({0, 0, 0});
    RideOut(1, 0.5f);
    GetParam().enter(*this);
    StepFrames(1);
    EXPECT_FALSE(scooter->scooterEnabled());
    EXPECT_EQ(scooter->movementSource(), nullptr);
    EXPECT_EQ(scooter->rotationSource(), nullptr);
    EXPECT_FLOAT_EQ(scooter->currentTilt(), 0);
    EXPECT_FALSE(scooter->CanEnableScooter());
    TapAbility();
    EXPECT_FALSE(scooter->scooterEnabled());

    GetParam().leave(*this);
    StepFrames(3);
    EXPECT_TRUE(scooter->CanEnableScooter());
    TapAbility();
    EXPECT_TRUE(scooter->scooterEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    States, ScooterBusyTest,
    ::testing::Values(
        BusyCase{"MissionDialogue",
                 [](ScooterRideTest& t) {
                     veyran::testing::SetConversing(static_cast<ScooterBusyTest&>(t).Conversation(), true);
                 },
                 [](ScooterRideTest& t) {
                     veyran::testing::SetConversing(static_cast<ScooterBusyTest&>(t).Conversation(), false);
                 }},
        BusyCase{"Dead",
                 [](ScooterRideTest& t) {
                     veyran::testing::SetDead(static_cast<ScooterBusyTest&>(t).Health(), true);
                 },
                 [](ScooterRideTest& t) {
                     veyran::testing::SetDead(static_cast<ScooterBusyTest&>(t).Health(), false);
                 }},
        BusyCase{
            "Dodging",
            [](ScooterRideTest& t) { veyran::testing::StartDodge(static_cast<ScooterBusyTest&>(t).Dodge()); },
            [](ScooterRideTest& t) {
                veyran::testing::FinishDodge(static_cast<ScooterBusyTest&>(t).Dodge());
            }},
        BusyCase{"Teleporting",
                 [](ScooterRideTest& t) {
                     veyran::testing::StartTeleport(static_cast<ScooterBusyTest&>(t).Teleport());
                 },
                 [](ScooterRideTest& t) {
                     veyran::testing::FinishTeleport(static_cast<ScooterBusyTest&>(t).Teleport());
                 }},
        BusyCase{"InWater", [](ScooterRideTest& t) { static_cast<ScooterBusyTest&>(t).Pool(); },
                 [](ScooterRideTest& t) { static_cast<ScooterBusyTest&>(t).DrainPool(); }},
        BusyCase{"InCutscene", [](ScooterRideTest&) { Cutscenes::SetInCutscene(true); },
                 [](ScooterRideTest&) { Cutscenes::SetInCutscene(false); }},
        BusyCase{"InPuzzleRoom", [](ScooterRideTest&) { veyran::testing::EnterPuzzleRoom(); },
                 [](ScooterRideTest&) { veyran::testing::LeavePuzzleRoom(); }}),
    veyran::testing::CaseName());

struct ConversationCase {
    std::string name;
    Conversation::ConversationType type;
    bool putsAway;
};

class ScooterConversationTest : public ScooterRideTest,
                                public ::testing::WithParamInterface<ConversationCase> {};

// A gameplay-stopping conversation puts it away as it starts, before any frame; a lighter one leaves
// him riding.
TEST_P(ScooterConversationTest, OnlyAConversationThatStopsGameplayPutsItAwayAsItStarts) {
    Floor();
    Build({0, 0, 0});
    RideOut(1, 0.5f);
    veyran::testing::StartConversation(*conversation, GetParam().type);
    EXPECT_EQ(scooter->scooterEnabled(), !GetParam().putsAway);
    StepSeconds(0.5f);
    EXPECT_EQ(scooter->scooterEnabled(), !GetParam().putsAway);
    veyran::testing::SetConversing(*conversation, false);
    TapAbility();
    EXPECT_EQ(scooter->scooterEnabled(), GetParam().putsAway) << "the button takes it out or puts it away";
}

INSTANTIATE_TEST_SUITE_P(
    Types, ScooterConversationTest,
    ::testing::Values(ConversationCase{"MissionDialogue", Conversation::ConversationType::MissionDialogue,
                                       true},
                      ConversationCase{"Cutscene", Conversation::ConversationType::Cutscene, true},
                      ConversationCase{"MissionQuip", Conversation::ConversationType::MissionQuip, false},
                      ConversationCase{"Tutorial", Conversation::ConversationType::Tutorial, false}),
    veyran::testing::CaseName());

TEST_F(ScooterRideTest, TheButtonPutsItAwayAndTakesItOutAgainFromTheCurrentMovement) {
    Floor();
    Build({0, 0, 0});
    RideOut(1, 1);
    TapAbility();
    EXPECT_FALSE(scooter->scooterEnabled());
    EXPECT_FLOAT_EQ(scooter->scooterSpeed(), 0);
    TapAbility();
    ASSERT_TRUE(scooter->scooterEnabled());
    // Nothing else moved him after it went away, so he starts again from a stand.
    EXPECT_LT(scooter->scooterSpeed(), 0.5f);
}

}  // namespace
