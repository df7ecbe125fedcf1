/*
 * Checks what a character adds to plain health: knock-back, shielding while dodging or talking,
 * the pose of the dead, the revive button and a debug line. A real hero is built on a floor, and
 * hits enter through his hitbox root, so team, health and movement code run together. The results
 * are read back from the mover's movement and rotation sources, which are found by tag or
 * priority. Timed checks step the simulation, so their numbers follow from the stagger time and
 * the knock-back loss set in the fixture.
 */
#include "combat/damage/actor_health_and_death_character.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/attacks/actor_dodge.h"
#include "combat/damage/hitbox_root.h"
#include "content/heroes/hero_builder.h"
#include "devtools/actor_debug.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "story/conversations/actor_conversation.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;
using Mode = MovementSource::MotionType;

// A hero on a floor with the character health (100, stagger 0.5 s, knock-back losing 10 m/s per
// second and adding to his own movement below 2 m/s), his dodge, conversation state, debug text and
// input sets, taking the hits of one enemy-facing root.
class CharacterHealthTest : public veyran::testing::RuntimeTest {
protected:
    CharacterHealthTest() {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // The box is 1 high and centred at -0.5, which puts its top at height 0.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        veyran::content::HeroOptions options;
        options.player = false;
        options.camera = false;
        // BuildHero calls this while it assembles the hero. Behaviours put on the list are handed
        // to the actor, while the root is only kept in a member.
        options.extra = [this](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(o, false);
            character = sets.character;
            list.push_back(sets.input);
            list.push_back(dodge = o.AddComponent<Actor_Dodge>());
            list.push_back(conversation = o.AddComponent<Actor_Conversation>());
            list.push_back(debug = o.AddComponent<Actor_Debug>());
            list.push_back(health = o.AddComponent<Actor_HealthAndDeath_Character>());
            root = o.AddComponent<HitboxRoot>();
            root->AssignDamageTeam(DamageTeam::Player1);
            health->SetHitboxRoots(root);
            health->SetMaxHealth(100);
            health->SetStaggerTime(0.5f);
            health->SetKnockBack(10, 2);
        };
        hero = veyran::content::BuildHero(options);
        // The actor is known only once BuildHero has returned, so the root gets its parent here
        // and not in the callback above.
        root->SetParentActor(hero.actor);
        StepFrames(5);
        damage.Attach(health->damageEvent());
    }

    // The enemy team matters: the root belongs to Player1, and the hit is meant to count against
    // him.
    void Hit(float amount, const Vector3& force) {
        DamageInfo hit;
        hit.amount = amount;
        hit.force = force;
        hit.damageTeam = DamageTeam::Enemy;
        root->Hit(hit);
    }

    // Returns the first source with this tag, or null when the mover holds none. The pointer is
    // borrowed from the mover, so look it up again after stepping past the end of a source.
    const MovementSource* Held(const std::string& tag) const {
        for (const MovementSource* source : hero.mover->movementGroup().movementSources())
            if (source->tag() == tag) return source;
        return nullptr;
    }

    veyran::content::Hero hero;
    Actor_HealthAndDeath_Character* health = nullptr;
    HitboxRoot* root = nullptr;
    Actor_Dodge* dodge = nullptr;
    Actor_Conversation* conversation = nullptr;
    Actor_Debug* debug = nullptr;
    InputSystem_Character* character = nullptr;
    EventRecorder<DamageInfo> damage;
};

TEST_F(CharacterHealthTest, AHitKnocksBackUntilTheOwnMovementTakesOverAndTheStaggerEnds) {
    Hit(10, {6, 0, 0});
    const MovementSource* knockBack = Held("Take Damage");
    ASSERT_NE(knockBack, nullptr);
    EXPECT_EQ(knockBack->priorityLevel(), MovementPriorityLevel::GetHit);
    EXPECT_EQ(knockBack->motionType(), Mode::Override);
    EXPECT_EQ(knockBack->movement(), Vector3(6, 0, 0));
    StepSeconds(0.2f);  // 2 m/s lost
    // The same pointer shows that the running source is slowed in place and not replaced by a new
    // one.
    ASSERT_EQ(Held("Take Damage"), knockBack);
    EXPECT_NEAR(knockBack->movement().x, 4, 0.25f);
    EXPECT_EQ(knockBack->motionType(), Mode::Override);
    StepSeconds(0.25f);  // below 2 m/s: it only adds to his own movement now
    EXPECT_EQ(knockBack->motionType(), Mode::Additive);
    StepSeconds(0.1f);
    EXPECT_EQ(Held("Take Damage"), nullptr);
}

TEST_F(CharacterHealthTest, ASecondHitReplacesTheKnockBack) {
    Hit(10, {6, 0, 0});
    // At 0.3 s the first knock-back still runs at about 3 m/s, so the second hit meets a live
    // source. The new one must hold exactly (0, 0, -8), with nothing left over from the old.
    StepSeconds(0.3f);
    Hit(10, {0, 0, -8});
    int held = 0;
    for (const MovementSource* source : hero.mover->movementGroup().movementSources())
        held += source->tag() == "Take Damage" ? 1 : 0;
    EXPECT_EQ(held, 1);
    ASSERT_NE(Held("Take Damage"), nullptr);
    EXPECT_EQ(Held("Take Damage")->movement(), Vector3(0, 0, -8));
    EXPECT_EQ(Held("Take Damage")->motionType(), Mode::Override);
}

// One state that shields the hero; set brings him into it before the hit.
struct ShieldedCase {
    const char* name;
    std::function<void(Actor_Dodge&, Actor_Conversation&)> set;
};

class CharacterShieldedTest : public CharacterHealthTest,
                              public ::testing::WithParamInterface<ShieldedCase> {};

TEST_P(CharacterShieldedTest, IsNeitherHurtNorKnockedBack) {
    GetParam().set(*dodge, *conversation);
    Hit(30, {6, 0, 0});
    // A direct health change, the way a burn tick arrives, must be shielded as well as a hit.
    health->ChangeHealth(-30);
    EXPECT_FLOAT_EQ(health->currentHealth(), 100);
    EXPECT_TRUE(damage.empty());
    EXPECT_EQ(Held("Take Damage"), nullptr);
    // and once it is over, hits count again
    veyran::testing::FinishDodge(*dodge);
    // Both endings run in either case, so each is also called for a state that was not begun.
    veyran::testing::StopConversation(*conversation);
    Hit(30, {6, 0, 0});
    EXPECT_FLOAT_EQ(health->currentHealth(), 70);
    EXPECT_NE(Held("Take Damage"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, CharacterShieldedTest,
                         ::testing::Values(ShieldedCase{"WhileDodging",
                                                        [](Actor_Dodge& d, Actor_Conversation&) {
                                                            veyran::testing::StartDodge(d);
                                                        }},
                                           ShieldedCase{"InAConversationThatStopsGameplay",
                                                        [](Actor_Dodge&, Actor_Conversation& c) {
                                                            veyran::testing::StartConversation(c);
                                                        }}),
                         veyran::testing::CaseName());

TEST_F(CharacterHealthTest, ALighterConversationDoesNotShield) {
    // The conversation type decides: this one leaves gameplay running, so the hit takes 100 down
    // to 70.
    veyran::testing::StartConversation(*conversation, Conversation::ConversationType::MissionQuip);
    Hit(30, {0, 0, 0});
    EXPECT_FLOAT_EQ(health->currentHealth(), 70);
}

// One killing blow and the yaw expected of the body, which turns against the horizontal part of
// the force.
struct PoseCase {
    const char* name;
    Vector3 force;
    float yaw;  // degrees the dead body faces
};

class CharacterDeathPoseTest : public CharacterHealthTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(CharacterDeathPoseTest, TheDeadLieStillFacingWhereTheBlowCameFrom) {
    // Attached before the blow, because the yaw is announced at the moment of death.
    EventRecorder aligned(hero.mover->alignYawInputEvent());
    Hit(200, GetParam().force);
    EXPECT_TRUE(health->dead());
    EXPECT_EQ(Held("Take Damage"), nullptr);  // the dead are not knocked back
    const MovementSource* still = Held("Dead");
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->priorityLevel(), MovementPriorityLevel::Dead);
    EXPECT_EQ(still->motionType(), Mode::Override);
    EXPECT_EQ(still->movement(), Vector3(0, 0, 0));
    ASSERT_NE(health->deadRotationSource(), nullptr);
    EXPECT_EQ(health->deadRotationSource()->priorityLevel(), RotationPriorityLevel::Dead);
    // DeltaAngle compares around the circle, so -180 and 180 count as the same facing.
    EXPECT_NEAR(engine::math::DeltaAngle(health->deadRotationSource()->rotation(), GetParam().yaw), 0, 0.01f);
    ASSERT_EQ(aligned.count(), 1u);
    EXPECT_NEAR(engine::math::DeltaAngle(aligned.last(), GetParam().yaw), 0, 0.01f);

    // Half of the maximum of 100 is 50. Reviving must also release both sources, or the hero would
    // stay pinned in place and unable to turn.
    health->Revive(0.5f);  // gets up
    EXPECT_EQ(Held("Dead"), nullptr);
    EXPECT_TRUE(hero.mover->yawRotationGroup().rotationSources().empty());
    EXPECT_FLOAT_EQ(health->currentHealth(), 50);
}

// Yaw 0 looks along +Z and 90 along +X. A push toward -X therefore gives 90, and one along +Z
// gives 180 with its upward part ignored. Without a force 180 is expected too.
INSTANTIATE_TEST_SUITE_P(Cases, CharacterDeathPoseTest,
                         ::testing::Values(PoseCase{"BlowAlongZ", {0, 2, 5}, 180},
                                           PoseCase{"BlowTowardMinusX", {-3, 0, 0}, 90},
                                           PoseCase{"NoForce", {0, 0, 0}, 180}),
                         veyran::testing::CaseName());

TEST_F(CharacterHealthTest, TheReviveButtonRaisesOnlyTheDead) {
    EventRecorder revivals(health->reviveEvent());
    Hit(40, {0, 0, 0});
    character->revive.UpdateButton(true);
    StepFrames(1);
    EXPECT_FLOAT_EQ(health->currentHealth(), 60);  // a living player is not healed by it
    EXPECT_TRUE(revivals.empty());
    // Letting go first makes the next true a fresh press and not a held button.
    character->revive.UpdateButton(false);
    // 60 is left after the first hit, so 100 is enough to kill.
    Hit(100, {0, 0, 0});
    StepFrames(1);
    EXPECT_TRUE(health->dead());
    character->revive.UpdateButton(true);
    StepFrames(1);
    EXPECT_FALSE(health->dead());
    EXPECT_FLOAT_EQ(health->currentHealth(), 100);
    EXPECT_EQ(revivals.count(), 1u);
}

TEST_F(CharacterHealthTest, TheDebugDisplayShowsTheHealth) {
    Hit(25.5f, {0, 0, 0});
    StepFrames(1);
    EXPECT_EQ(debug->lastDebugInfo().find("Health"), std::string::npos);  // only while debugging
    hero.actor->SetDebug(true);
    StepFrames(2);
    // 100 - 25.5 leaves 74.5, printed with two decimals on a line of its own.
    EXPECT_NE(debug->lastDebugInfo().find("\nHealth: 74.50 / 100.00\n"), std::string::npos);
}

}  // namespace
