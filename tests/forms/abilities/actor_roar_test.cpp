/*
 * Follows the roar of one form through its stages: a press freezes movement, rotation and gravity
 * for two seconds, a glow joins after the first, and then rage multiplies his damage until it runs
 * out. A hit during the roar cancels it, and a form switch or removal of the behaviour ends either
 * stage. Everything the ability requests from the mover and the rim colour is held under one tag,
 * so the tests look for that tag to see what is left behind. The effect of rage is measured with a
 * real attack on a foe's hitbox.
 */
#include "forms/abilities/actor_roar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ability_world.h"
#include "combat/attacks/attack.h"
#include "combat/attacks/attack_action_hurtbox.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/prefab.h"
#include "forms/abilities/actor_sniff.h"
#include "presentation/effects/actor_rim_color.h"
#include "support/event_recorder.h"
#include "support/printers.h"

namespace {

using ::testing::Contains;
using ::testing::Not;
using veyran::content::kRoarDamageMultiplier;
using veyran::content::kRoarRageLength;
using veyran::testing::EventRecorder;

// The beast form, which roars, and a foe's hitbox just ahead of him for his hits.
class RoarTest : public ability_test::AbilityWorld {
public:
    RoarTest() {
        Become("Grolt");
        roar = Ability<Actor_Roar>();
    }

    // A 3-point hit of his own on a foe's hitbox in front of him; the amount it dealt.
    float Strike() {
        // The foe is built at the first strike and kept for later ones. It is placed relative to
        // where the hero stands then, so he has to stay there between strikes.
        if (!foe) {
            engine::GameObject* object = engine::GameObject::Create("Foe");
            foe = object->AddComponent<HitboxRoot>();
            foe->AssignDamageTeam(DamageTeam::Enemy);
            foe->SetDirectionalModifier(1, 0);
            engine::GameObject* box = engine::GameObject::Create("Foe Hitbox");
            box->SetLayer(engine::LayerMask::NameToLayer("Hitbox"));
            box->transform().SetPosition(hero.position() + engine::Vector3(0, 0.5f, 0.5f));
            box->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
            box->AddComponent<HitboxCollider>()->SetRoot(foe);
            foe->hitEvent().AddListener(
                DamageInfoEvent::Listener(foe, [this](const DamageInfo& info) { struck = info.amount; }));
        }
        // The attack template is registered by name, so a second strike finds the one already
        // made.
        const engine::Prefab* swing = engine::Assets::Find<engine::Prefab>("Swing");
        if (!swing)
            swing = engine::Assets::Create<engine::Prefab>("Swing", [](engine::GameObject& root) {
                Attack* attack = root.AddComponent<Attack>();
                attack->SetTimeMode(Attack::TimeMode::Fixed);
                attack->SetLength(0.3f);
                engine::GameObject* child = engine::GameObject::Create("Hurtbox");
                child->transform().SetParent(&root.transform(), false);
                child->transform().SetLocalScale({2, 2, 2});
                auto* hurtbox = child->AddComponent<AttackAction_Hurtbox>();
                // The hurtbox is active from 0.05 to 0.2 s of a 0.3 s attack. The 0.4 s stepped
                // after the start therefore cover the hit and the end of the swing.
                hurtbox->SetRange({0.05f, 0.2f});
                hurtbox->SetDamageAmount(3);
                hurtbox->SetDamageTeam(DamageTeam::Player1);
                // Callers compare the damage with exact amounts, so a critical hit must not enter
                // into it.
                hurtbox->SetCritChanceRange({-1, -1});
            });
        // Cleared first, so that a swing that misses returns 0 and not the amount of the strike
        // before.
        struck = 0;
        engine::Instantiate(*swing, hero.position())->GetComponent<Attack>()->PlayAttack(hero.actor);
        StepSeconds(0.4f);
        return struck;
    }

    Actor_RimColor* Rim() const { return Ability<Actor_RimColor>(); }

    Actor_Roar* roar = nullptr;
    HitboxRoot* foe = nullptr;
    float struck = 0;
};

TEST_F(RoarTest, ARoarHoldsHimStillForTwoSecondsGlowingFromTheSecondThenEnragesHimForItsLength) {
    EventRecorder roared(roar->roarEvent());
    Ability1();
    ASSERT_TRUE(roar->roaring());
    EXPECT_EQ(roared.count(), 1u);
    EXPECT_TRUE(hero.actor->gates().Holds(GateState::Roaring));
    ASSERT_NE(roar->movementSource(), nullptr);
    EXPECT_EQ(roar->movementSource()->priorityLevel(), MovementPriorityLevel::Roar);
    EXPECT_EQ(roar->movementSource()->motionType(), MovementSource::MotionType::Override);
    ASSERT_NE(roar->rotationSource(), nullptr);
    EXPECT_EQ(roar->rotationSource()->priorityLevel(), RotationPriorityLevel::Roar);
    EXPECT_TRUE(hero.mover->gravityFreezeGroup().GravityFrozen());
    EXPECT_EQ(roar->rimColorChange(), nullptr);  // no glow in the first second

    // Just past the first second, when the glow begins, and well inside the roar.
    StepSeconds(1.05f);
    ASSERT_NE(roar->rimColorChange(), nullptr);
    EXPECT_EQ(roar->rimColorChange()->priorityLevel(), RimColorChangePriorityLevel::Rage);
    ASSERT_NE(Rim(), nullptr);
    EXPECT_EQ(Rim()->rimColorChangeGroup().GetRimColor(), roar->rimColorChange());
    EXPECT_FALSE(roar->enraged());
    EXPECT_TRUE(roar->roaring());

    // The clock now stands at 2.05 s. The roar ended at 2 s, so rage has lost about 0.05 s, which
    // fits the tolerance of 0.1 below.
    StepSeconds(1);
    EXPECT_FALSE(roar->roaring());
    EXPECT_TRUE(roar->enraged());
    EXPECT_NEAR(roar->rageLeft(), kRoarRageLength, 0.1f);
    EXPECT_EQ(roar->movementSource(), nullptr);  // free to move, still glowing
    EXPECT_EQ(roar->rotationSource(), nullptr);
    // Movement and rotation have been given back, so the single request left under the tag is the
    // glow.
    EXPECT_EQ(Holding(Actor_Roar::kTag), 1u);
    EXPECT_NE(roar->rimColorChange(), nullptr);
    EXPECT_FALSE(hero.mover->gravityFreezeGroup().GravityFrozen());

    // What rage changes: his hits count the authored number of times over while it lasts.
    EXPECT_FLOAT_EQ(Strike(), 3 * kRoarDamageMultiplier);
    Ability1();
    EXPECT_EQ(roared.count(), 1u);  // no new roar while enraged
    // The strike has already used 0.4 s of the rage, so a full length more is sure to outlast it.
    StepSeconds(kRoarRageLength);
    EXPECT_FALSE(roar->enraged());
    EXPECT_EQ(roar->rimColorChange(), nullptr);
    EXPECT_FLOAT_EQ(Strike(), 3);
    // There is no further wait after rage: the next press roars at once.
    Ability1();
    EXPECT_EQ(roared.count(), 2u);
}

TEST_F(RoarTest, AHitDuringTheRoarCancelsItWithoutRageAndAHitDuringRageChangesNothing) {
    EventRecorder cancelled(roar->cancelRoarEvent());
    Ability1();
    StepSeconds(1.2f);
    ASSERT_NE(roar->rimColorChange(), nullptr);
    DamageInfo hit;
    hit.amount = 1;
    // Reports the hit straight to the health component, without any attack, and the cancellation
    // must be complete when the call returns.
    health->DamageReceived(hit);
    EXPECT_EQ(cancelled.count(), 1u);
    EXPECT_FALSE(roar->roaring());
    EXPECT_EQ(roar->rimColorChange(), nullptr);
    EXPECT_THAT(HeldTags(), Not(Contains(Actor_Roar::kTag)));
    // The clock would be at 2.7 s, past the point where an uncancelled roar turns to rage. A stage
    // left running would be caught here.
    StepSeconds(1.5f);
    EXPECT_FALSE(roar->enraged());

    // A cancelled roar leaves the ability ready, and 2.1 s take the new one just into rage.
    Ability1();
    StepSeconds(2.1f);
    ASSERT_TRUE(roar->enraged());
    health->DamageReceived(hit);
    EXPECT_EQ(cancelled.count(), 1u);
    EXPECT_TRUE(roar->enraged());
    EXPECT_NE(roar->rimColorChange(), nullptr);
}

// ---- the gate -------------------------------------------------------------------------------------

struct GateCase {
    std::string name;
    std::function<void(RoarTest&)> set;  // puts the state on; nothing when the roar is allowed
    // The expected answer. The case where it is true shows that the press works when nothing
    // stands in the way.
    bool roars;
};

class RoarGateTest : public RoarTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(RoarGateTest, AnswersAPress) {
    GetParam().set(*this);
    Ability1();
    EXPECT_EQ(roar->roaring(), GetParam().roars);
    // A refused press must also leave no request behind, or he would stand frozen without roaring.
    EXPECT_EQ(Holding(Actor_Roar::kTag) > 0, GetParam().roars);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, RoarGateTest,
    ::testing::Values(
        GateCase{"Free", [](RoarTest&) {}, true},
        GateCase{"InAConversation",
                 [](RoarTest& t) { veyran::testing::SetConversing(*t.conversation, true); }, false},
        GateCase{"Dead", [](RoarTest& t) { t.SetDead(true); }, false},
        GateCase{"Teleporting", [](RoarTest& t) { veyran::testing::StartTeleport(*t.teleport); }, false},
        GateCase{"Dodging", [](RoarTest& t) { veyran::testing::StartDodge(*t.Ability<Actor_Dodge>()); },
                 false},
        // The form's other ability: the sniff, for as long as its animation plays.
        GateCase{"Sniffing", [](RoarTest& t) { t.Ability2(); }, false},
        GateCase{"InTheAir",
                 [](RoarTest& t) {
                     // Three frames give the jump time to take him off the ground before the
                     // press.
                     t.hero.mover->Jump(6);
                     t.StepFrames(3);
                 },
                 false}),
    veyran::testing::CaseName());

TEST_F(RoarTest, WhileItRoarsTheSniffHoldsBack) {
    // The reverse of the sniffing case above: whichever of the two abilities starts first keeps
    // the other out.
    Ability1();
    Ability2();
    EXPECT_FALSE(Ability<Actor_Sniff>()->sniffAnimationPlaying());
}

// ---- the end of the form ----------------------------------------------------------------------------

struct EndCase {
    std::string name;
    std::function<void(RoarTest&)> end;
};

class RoarEndTest : public RoarTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoarEndTest, MidRoarOrRageLeavesNoFrozenMovementGravityOrGlow) {
    // The first time lies between the start of the glow at 1 s and the end of the roar at 2 s, the
    // second about one second into rage.
    for (float into : {1.3f, 3.0f}) {  // glowing in the roar, then enraged
        SCOPED_TRACE(into);
        // Going through the other form gives each pass a new roar ability. The pointer from the
        // fixture or the last pass belongs to the form that was left, so it is fetched again.
        Become("Jory");
        Become("Grolt");
        roar = Ability<Actor_Roar>();
        Ability1();
        StepSeconds(into);
        ASSERT_NE(roar->rimColorChange(), nullptr);
        ASSERT_THAT(HeldTags(), Contains(Actor_Roar::kTag));
        GetParam().end(*this);
        EXPECT_THAT(HeldTags(), Not(Contains(Actor_Roar::kTag)));  // the glow too, while the form stays
        EXPECT_FALSE(hero.mover->gravityFreezeGroup().GravityFrozen());
        EXPECT_FALSE(hero.actor->gates().Holds(GateState::Roaring));
        // For the pass ended at 1.3 s this goes beyond the 2 s mark, where a roar still running
        // would start the rage and hold something again.
        StepSeconds(1);
        EXPECT_THAT(HeldTags(), Not(Contains(Actor_Roar::kTag)));
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, RoarEndTest,
                         ::testing::Values(EndCase{"FormSwitchedAway", [](RoarTest& t) { t.Become("Jory"); }},
                                           EndCase{
                                               "BehaviourRemoved",
                                               [](RoarTest& t) { t.hero.actor->RemoveBehaviour(t.roar); }}),
                         veyran::testing::CaseName());

}  // namespace
