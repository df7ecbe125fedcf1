/*
 * Checks the fighter's animation driver from both ends: attacks, moves, water, aggro and
 * conversations go in through the actor's components, and the results are read from the animator,
 * the override controller and the detached mesh holder. A rig bundles the actor with these parts,
 * and tests step frames before they read what the driver updates per frame. Triggers are read with
 * Fired, which also clears them, so a stale one has to be cleared before the action under test.
 * Expected numbers rest on a frame of 0.02 s.
 */
#include "presentation/animation/actor_animation_fighter.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/attacks/attack.h"
#include "combat/enemies/actor_enemy.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/math.h"
#include "engine/scene/prefab.h"
#include "player/actor/actor_player.h"
#include "player/actor/water_zone.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/input/input_system_menu.h"
#include "player/movement/rotation_source.h"
#include "presentation/animation/animation_world.h"
#include "story/conversations/character_data.h"
#include "story/conversations/con_act_speak.h"
#include "story/conversations/conversation.h"
#include "support/allocation_counter.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace {

using animation_test::AnimationWorld;
using animation_test::Fired;
using animation_test::Rig;
using animation_test::RigOptions;
using veyran::testing::CaseName;
using veyran::testing::PrintTo;

class FighterTest : public AnimationWorld {
protected:
    Rig Fighter(const RigOptions& options = {}) {
        Rig rig = MakeRig<Actor_Animation_Fighter>(options);
        return rig;
    }
    static Actor_Animation_Fighter& Driver(const Rig& rig) {
        // The cast is unchecked, so this is only for rigs made by Fighter(), whose driver has this
        // type.
        return *static_cast<Actor_Animation_Fighter*>(rig.driver);
    }

    // A fixed-length attack whose character clip has the attack's name.
    static const engine::Prefab* Swing(const std::string& name, float length = 0.5f) {
        // The clip is named after the attack, so a test can tell whose clip sits in a slot. The
        // builder below captures the length and the clip by value and so does not depend on this
        // call's locals.
        engine::AnimationClip* clip = engine::Assets::Create<engine::AnimationClip>(name + " Clip", length);
        return engine::Assets::Create<engine::Prefab>(name, [length, clip](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(length);
            attack->SetCharacterAnimation(clip);
        });
    }

    static engine::AnimationClip* Slot(const Rig& rig, const char* slot) {
        // Reads the rig's own override controller, not the shared template that Template(true)
        // gives.
        return rig.driver->overrideController()->GetOverride(slot);
    }
};

// ---- attacks ---------------------------------------------------------------------------------------

TEST_F(FighterTest, ThreeAttacksInARowUseSlotsOneTwoThenZeroWithTheirClips) {
    Floor();
    Rig rig = Fighter();
    StepFrames(2);
    const char* const expectedSlots[] = {"Attack_Base1", "Attack_Base2", "Attack_Base0", "Attack_Base1"};
    // The index moves on by one before it is used and wraps after 2, so the first attack lands in
    // slot 1 and the fourth comes back to slot 1, where its clip has to replace the first one's.
    const int expectedIndex[] = {1, 2, 0, 1};
    for (int i = 0; i < 4; ++i) {
        const engine::Prefab* swing = Swing("Swing " + std::to_string(i));
        // No frame passes between the attacks, so index, trigger and clip all have to be set by
        // the start of the attack itself and not by a later update.
        rig.attack->StartAttack(swing);
        SCOPED_TRACE(i);
        EXPECT_EQ(rig.animator->GetInteger("AttackIndex"), expectedIndex[i]);
        EXPECT_TRUE(Fired(*rig.animator, "Attack"));
        ASSERT_NE(Slot(rig, expectedSlots[i]), nullptr);
        EXPECT_EQ(Slot(rig, expectedSlots[i])->name(), "Swing " + std::to_string(i) + " Clip");
    }
    EXPECT_EQ(Template(true)->GetOverride("Attack_Base1"), nullptr) << "the shared template is untouched";
}

// One attack of 0.5 s, then nothing: the cancel fires every frame once 0.666 s have passed, the stance
// stays up for 3 s and the attack layer rises while attacking and settles after.
TEST_F(FighterTest, AfterAnAttackTheCancelFiresEveryFrameAndTheStanceRelaxesOnlyAfterThreeSeconds) {
    Floor();
    Rig rig = Fighter();
    engine::Animator& animator = *rig.animator;
    const int attackLayer = animator.GetLayerIndex("Attack");
    StepFrames(2);
    EXPECT_TRUE(Fired(animator, "CancelAttack")) << "long since the last attack at start";
    EXPECT_NEAR(animator.GetFloat("CombatIdle"), 0, 1e-4f);

    rig.attack->StartAttack(Swing("Jab"));
    StepFrames(1);
    // Clears what was set up to the attack's first frame, so the loop sees only triggers set while
    // the attack runs.
    Fired(animator, "CancelAttack");
    int frames = 0;
    // An attack of 0.5 s takes about 25 frames; the cap of 100 only stops the loop if the attack
    // does not end.
    while (rig.attack->attacking() && frames < 100) {
        StepFrames(1);
        ++frames;
        EXPECT_FALSE(Fired(animator, "CancelAttack")) << "frame " << frames << " of the attack";
    }
    EXPECT_GT(animator.GetLayerWeight(attackLayer), 0.99f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(attackLayer), Driver(rig).attackBlendValue());
    EXPECT_GT(animator.GetFloat("CombatIdle"), 0.99f);

    const int untilCancel = StepUntil([&] { return Fired(animator, "CancelAttack"); });
    EXPECT_NEAR(Driver(rig).timeSinceAttacking(), 0.68f, 1e-4f);
    // 0.666 s are 33.3 frames of 0.02 s, so the first frame past the limit is the 34th, at 34 *
    // 0.02 = 0.68 s.
    EXPECT_EQ(untilCancel, 34);
    for (int frame = 0; frame < 3; ++frame) {
        StepFrames(1);
        // Fired has cleared the trigger in the frame before, so true here means the driver has set
        // it anew.
        EXPECT_TRUE(Fired(animator, "CancelAttack")) << "every frame";
    }
    EXPECT_LT(animator.GetLayerWeight(attackLayer), 0.01f);

    StepSeconds(2.2f);  // 2.9 s since the attack
    EXPECT_GT(animator.GetFloat("CombatIdle"), 0.99f);
    // The clock stood at 0.68 + 3 * 0.02 + 2.2 = 2.94 s, just short of the limit. This brings it
    // to 3.14 s, so the stance has relaxed for about 0.14 s and lies between the two bounds.
    StepSeconds(0.2f);
    EXPECT_LT(animator.GetFloat("CombatIdle"), 0.99f) << "relaxing after 3 s";
    EXPECT_GT(animator.GetFloat("CombatIdle"), 0.3f) << "at rate 4";
    StepSeconds(1);
    EXPECT_LT(animator.GetFloat("CombatIdle"), 0.05f);
}

TEST_F(FighterTest, ACancelledAttackTriggersTheCancelAtOnce) {
    Floor();
    Rig rig = Fighter();
    StepFrames(1);
    // Two seconds long, so it is still running when it is cancelled two frames later.
    rig.attack->StartAttack(Swing("Jab", 2));
    StepFrames(2);
    Fired(*rig.animator, "CancelAttack");
    rig.attack->CancelCurrentAttack();
    // No frame is stepped after the cancel, so the trigger has to come from the cancel itself; the
    // check on the time since the last attack could not have set it yet.
    EXPECT_TRUE(Fired(*rig.animator, "CancelAttack"));
}

TEST_F(FighterTest, AnEnemyAggroedOnThePlayerKeepsHisStanceUp) {
    Floor();
    Rig rig = Fighter(RigOptions().AsPlayer());
    engine::Animator& animator = *rig.animator;
    Actor_Enemy* enemy = nullptr;
    {
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create("Grunt");
        object->transform().SetPosition({500, 0, 0});  // out of reach: only the explicit aggro counts
        Actor* actor = object->AddComponent<Actor>();
        enemy = object->AddComponent<Actor_Enemy>();
        // The behaviour list is filled while the batch is still open; the batch closes with this
        // scope, before the enemy is given its aggro.
        actor->SetActorBehaviours({enemy});
    }
    enemy->GainAggro(rig.hero.actor);
    // Longer than the 3 s after which the stance relaxes, and no attack is made, so only the aggro
    // can be holding it up.
    StepSeconds(5);
    EXPECT_FLOAT_EQ(Driver(rig).timeSinceAggro(), 0);
    EXPECT_GT(animator.GetFloat("CombatIdle"), 0.99f);
    enemy->LoseAggro();
    // The 3 s count from the loss of aggro: at 2.9 s the stance is still up, and at 2.9 + 1.5 =
    // 4.4 s it has had 1.4 s to relax.
    StepSeconds(2.9f);
    EXPECT_GT(animator.GetFloat("CombatIdle"), 0.99f);
    StepSeconds(1.5f);
    EXPECT_LT(animator.GetFloat("CombatIdle"), 0.5f);
}

// ---- other events ----------------------------------------------------------------------------------

struct TriggerCase {
    // Names the case in the test's name, through CaseName().
    const char* name;
    // A plain function pointer, so a case's lambda can capture nothing and acts only on the rig it
    // is given.
    void (*raise)(Rig&);
    const char* trigger;
};

class FighterTriggerTest : public FighterTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(FighterTriggerTest, EachMoveTriggersItsState) {
    Floor();
    Rig rig = Fighter();
    StepFrames(1);
    // Raises the event by hand without making the move, so what is tested is the driver's answer
    // to the event. No frame follows, so the answer has to come at once.
    GetParam().raise(rig);
    EXPECT_TRUE(Fired(*rig.animator, GetParam().trigger));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, FighterTriggerTest,
    ::testing::Values(TriggerCase{"Dodge", [](Rig& r) { r.dodge->dodgeEvent().Invoke(); }, "Dodge"},
                      TriggerCase{"LedgeGrab", [](Rig& r) { r.ledge->ledgeGrabEvent().Invoke(); },
                                  "LedgeGrab"},
                      TriggerCase{"HopUp", [](Rig& r) { r.ledge->hopUpEvent().Invoke(); }, "HopUp"},
                      TriggerCase{"LandOnTheLedge", [](Rig& r) { r.ledge->landEvent().Invoke(); }, "Land"}),
    CaseName());

TEST_F(FighterTest, AHardLandingWhileHangingFromALedgePlaysNothing) {
    Floor();
    // A climber: his own stick, written here, and a ledge grab that catches ledges.
    Rig rig = Fighter(RigOptions().With([](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
        list.push_back(veyran::content::AddHeroInput(object, false).input);
        veyran::testing::AuthorLedgeGrab(object, *object.GetComponent<Actor_LedgeGrab>());
    }));
    StepFrames(1);
    veyran::testing::StartLedgeGrab(*rig.ledge);
    // Drops any landing trigger left from the setup, so the check below sees only the hard
    // landing.
    Fired(*rig.animator, "Land");
    rig.controller()->bigLandEvent().Invoke();
    EXPECT_FALSE(Fired(*rig.animator, "Land"));
    // A scale of 1 is the unstretched model: the landing has not squashed it either.
    EXPECT_FLOAT_EQ(rig.driver->targetSquashAndStretch(), 1);
    veyran::testing::FinishLedgeGrab(*rig.ledge);
    Fired(*rig.animator, "Land");  // the hop's own landing
    // The same event as before, now with the grab over, shows that it was the hanging that held
    // the landing back.
    rig.controller()->bigLandEvent().Invoke();
    EXPECT_TRUE(Fired(*rig.animator, "Land"));
}

TEST_F(FighterTest, InWaterTheMoveSpeedMultiplierIsTheWatersThickness) {
    Floor();
    Rig rig = Fighter();
    StepFrames(1);
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("MoveSpeedMultiplier"), 1);
    auto* zone = engine::GameObject::Create("Pond")->AddComponent<WaterZone>();
    zone->SetThiccness(0.4f);
    // The zone is registered and removed by hand, so the pond needs neither a collider nor the
    // actor inside it.
    rig.water->RegisterWaterZone(zone);
    StepFrames(1);
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("MoveSpeedMultiplier"), 0.4f);
    rig.water->RemoveWaterZone(zone);
    StepFrames(1);
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("MoveSpeedMultiplier"), 1);
}

// ---- the mesh holder -------------------------------------------------------------------------------

TEST_F(FighterTest, TheMeshHolderLeavesTheActorAndTrailsItSmoothlyAtEachFixedStep) {
    Floor();
    Rig rig = Fighter();
    engine::Transform& holder = rig.meshHolder->transform();
    // Having no parent, the holder is not carried along when the actor moves, so the movement
    // checked below is the driver's own following.
    EXPECT_EQ(holder.parent(), nullptr);
    StepFrames(2);

    rig.hero.object->transform().SetPosition({2, 0, 0});
    StepFrames(1);
    const float first = holder.position().x;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 2) << "it trails";
    StepFrames(30);
    EXPECT_NEAR(holder.position().x, rig.hero.position().x, 1e-2f);

    Driver(rig).ShiftMesh({0, 0.5f, 0});
    // Read before the next frame: the shift moves the holder at once, and only the following steps
    // pull it back.
    EXPECT_NEAR(holder.position().y - rig.hero.position().y, 0.5f, 1e-5f);
    StepFrames(30);
    EXPECT_NEAR(holder.position().y, rig.hero.position().y, 1e-2f) << "pulled back";

    rig.hero.object->transform().SetPosition({-3, 0, 1});
    rig.teleport->teleportEndEvent().Invoke();
    // No frame passes after the event, and the positions have to be equal rather than near, which
    // one more step of trailing would not achieve.
    EXPECT_EQ(holder.position(), rig.hero.position()) << "a teleport snaps it";
}

TEST_F(FighterTest, RollAndPitchTurnTheHolderInItsOwnSpaceAtOnceOrSmoothly) {
    Floor();
    Rig rig = Fighter();
    // The rotation group is handed the address of this local, so the source has to stay alive
    // through the frames stepped below.
    RotationSource facing90(90, RotationPriorityLevel::UserInput, "Test", 0);  // snaps the body to face +x
    rig.mover()->yawRotationGroup().AddRotationSource(&facing90);
    // The second argument chooses smoothing: false sets the angle at once, true lets it ease in
    // over frames.
    Driver(rig).SetRoll(20, false);
    Driver(rig).SetPitch(-10, true);
    StepFrames(1);
    EXPECT_FLOAT_EQ(Driver(rig).currentRoll(), 20);
    // A smoothed angle covers rate 10 times 0.02 s, a fifth of the way, in its first frame: -10 *
    // 0.2 = -2 degrees.
    EXPECT_NEAR(Driver(rig).currentPitch(), -10 * 0.02f * 10, 1e-4f);
    StepSeconds(2);
    // The actor faces where its mover turned it; the holder adds the extra turn in its own space.
    const engine::Quaternion facing = rig.hero.object->transform().rotation();
    // A quaternion and its negative are the same rotation, so the dot product is compared by its
    // absolute value; 1 means equal facing.
    ASSERT_NEAR(std::abs(glm::dot(facing, engine::math::YawRotation(90))), 1, 1e-4f);
    // Multiplied on the right, the extra turn is applied about the holder's own axes; on the left
    // it would turn about the world's.
    const engine::Quaternion expected = facing * engine::math::Euler(-10, 0, 20);
    EXPECT_NEAR(std::abs(glm::dot(rig.meshHolder->transform().rotation(), expected)), 1, 1e-4f);
    Driver(rig).SetRoll(0, false);
    Driver(rig).SetPitch(0, false);
    StepFrames(1);
    EXPECT_NEAR(std::abs(glm::dot(rig.meshHolder->transform().rotation(), facing)), 1, 1e-4f);
}

TEST_F(FighterTest, TheDetachedHolderGoesWithTheActor) {
    Floor();
    Rig rig = Fighter();
    StepFrames(1);
    const engine::Ref<engine::GameObject> holder = rig.meshHolder;
    // The holder is no child of the actor, so destroying the actor does not take it along by
    // itself; it has to be removed too.
    engine::Destroy(rig.hero.object);
    StepFrames(1);
    EXPECT_EQ(holder.Get(), nullptr);
}

// A walking fighter in a mission dialogue line, hit every frame and attacked every tenth: once every
// name has been written, his frames allocate nothing.
TEST_F(FighterTest, ASteadyFrameAllocatesNothing) {
    Floor();
    CharacterData* jory = engine::Assets::Create<CharacterData>("Jory");
    Rig rig = Fighter(RigOptions().Playing(jory));
    rig.mover()->SetMovementSpeedType(Actor_Movement::MovementSpeedType::Walk);
    auto* talk = engine::GameObject::Create("Talk")->AddComponent<Conversation>();
    talk->SetFadeToBlack(false);
    talk->SetForceTransformToJory(false);
    talk->SetAlignPlayerToSpeaker(false);
    talk->SetUseConversationCamera(false);
    engine::GameObject* node = engine::GameObject::Create("Line");
    node->transform().SetParent(&talk->transform(), false);
    auto* line = node->AddComponent<ConAct_Speak>();
    line->SetCharacters(nullptr, jory);     // spoken to him, which brings him in
    line->SetText(std::string(4000, 'a'));  // spoken for real, for longer than the test runs
    talk->StartConversation(nullptr);
    // Makes sure the line is really running, as otherwise the frames below would not cover a
    // fighter in dialogue.
    ASSERT_EQ(talk->currentConversationAction(), line);
    rig.attack->SetCanBeInterrupted(false);  // the grazes must not end the jab
    // 100 s outlast the 50 frames of this test by far, so the same jab runs throughout.
    rig.attack->StartAttack(Swing("Jab", 100));
    const engine::Ref<Attack> jab = rig.attack->currentAttack();
    DamageInfo graze;
    graze.amount = 0.001f;
    auto frame = [&](int i) {
        rig.health->DamageReceived(graze);
        // Raising the start event with the running jab repeats what listeners do at an attack's
        // start without creating another attack inside the counted frames.
        if (i % 10 == 0) rig.attack->attackStartEvent().Invoke(jab.Get());
        StepFrames(1);
    };
    // Warm-up: allocations made only the first time happen here, with the start event raised at
    // frames 0, 10 and 20. The counter is created afterwards and sees only the steady frames.
    for (int i = 0; i < 30; ++i) frame(i);
    veyran::testing::AllocationCounter counter;
    for (int i = 0; i < 20; ++i) frame(i);
    EXPECT_EQ(counter.count(), 0);
    // Had the jab ended early, the count would have covered frames without an attack.
    EXPECT_NE(jab.Get(), nullptr);
}

// ---- the second player -----------------------------------------------------------------------------

struct HideCase {
    const char* name;
    Conversation::ConversationType type;
    // Whether the second player is hidden and his input held; when false the test ends after the
    // first checks.
    bool hides;
};

class FighterSecondPlayerTest : public FighterTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(FighterSecondPlayerTest, TheSecondPlayerIsHiddenAndHeldWhileTheLeadsConversationStopsGameplay) {
    Floor();
    Rig lead = Fighter(RigOptions().AsPlayer());
    Rig second = Fighter(RigOptions().Named("Dax").At({2, 0, 0}).AsPlayer());
    StepFrames(2);
    // The roles depend on this: the conversation has to be the lead's and the other rig the one
    // that may be hidden.
    ASSERT_EQ(Actor_Player::leadPlayer(), lead.hero.actor);
    Actor_Input& input = *second.hero.input;

    auto* talk = engine::GameObject::Create("Talk")->AddComponent<Conversation>();
    talk->SetConversationType(GetParam().type);
    lead.conversation->StartConversation(talk);
    StepFrames(3);
    EXPECT_EQ(second.meshHolder->activeSelf(), !GetParam().hides);
    EXPECT_EQ(input.inputSystem_Character()->disabled(), GetParam().hides);
    EXPECT_EQ(input.inputSystem_Menu()->disabled(), GetParam().hides);
    EXPECT_TRUE(lead.meshHolder->activeSelf()) << "the lead player is never hidden";
    EXPECT_FALSE(lead.hero.input->inputSystem_Character()->disabled());
    // With nothing hidden there is nothing to restore, so the rest applies only to the hiding
    // types.
    if (!GetParam().hides) return;

    lead.conversation->StopConversation();
    StepFrames(1);
    EXPECT_TRUE(second.meshHolder->activeSelf());
    // The model is back one frame after the end, but the inputs are let go later: still disabled
    // after 1 + 2 = 3 frames and enabled after 5.
    StepFrames(2);
    EXPECT_TRUE(input.inputSystem_Character()->disabled()) << "held a few frames past the end";
    StepFrames(2);
    EXPECT_FALSE(input.inputSystem_Character()->disabled());
    EXPECT_FALSE(input.inputSystem_Menu()->disabled());

    lead.conversation->StartConversation(talk);
    StepFrames(1);
    EXPECT_FALSE(second.meshHolder->activeSelf()) << "and again the second time";
}

INSTANTIATE_TEST_SUITE_P(
    Conversations, FighterSecondPlayerTest,
    ::testing::Values(HideCase{"MissionDialogue", Conversation::ConversationType::MissionDialogue, true},
                      HideCase{"Cutscene", Conversation::ConversationType::Cutscene, true},
                      HideCase{"MissionQuip", Conversation::ConversationType::MissionQuip, false}),
    CaseName());

}  // namespace
