/*
 * Raises the crystal wall with real key presses in a stepped world and reads the outcome from the
 * ability, the wall, the mover's requests and the actor's gates. Pressing Q makes the wall at once
 * and holds the hero for just under 0.8 s, after which the wall stands on its own while its
 * integrity runs down with time and with hits. Timings therefore count from the press, and a Ref
 * taken while the wall is alive shows later whether it is gone. The last tests take the ability
 * away from outside, mid-raise and afterwards, and check that wall and requests go with it.
 */
#include "forms/abilities/actor_crystal_shield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "combat/damage/damage_info.h"
#include "combat/damage/hitbox_root.h"
#include "content/forms/crystal_form.h"
#include "engine/physics/collider.h"
#include "forms/abilities/actor_crystal_bridge.h"
#include "forms/abilities/crystal_world.h"
#include "forms/ability_objects/crystal_shield.h"
#include "player/camera/actor_camera2.h"
#include "support/event_recorder.h"
#include "support/printers.h"

namespace {

using engine::KeyCode;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// The waiting loops give up at 10 s, so a lifetime well beyond that fails the comparison instead
// of hanging the test.
constexpr float kLifetime = veyran::content::kCrystalWallLifetime;

// An enemy's hit on the wall from the side `from` faces (a force pushing away from it).
DamageInfo EnemyHit(const engine::Vector3& from, float amount = 3) {
    DamageInfo hit;
    hit.amount = amount;
    hit.damageTeam = DamageTeam::Enemy;
    // `from` points from the wall to the attacker, so the force runs the other way: from (0, 0, 1)
    // gives (0, 0, -5).
    hit.force = -from * 5.0f;
    return hit;
}

bool HoldsShieldRequests(Actor_Movement& mover) {
    return crystal_test::HoldsRequests(mover, Actor_CrystalShield::kTag, true);
}

class CrystalShieldTest : public crystal_test::CrystalWorld {
protected:
    CrystalShieldTest() {
        Block("Floor", 0, 0, 60, 60);
        MakeHero();
        shield = Ability<Actor_CrystalShield>();
    }
    // A failed ASSERT leaves the test body at once, so held keys are let go here, where it happens
    // on any way out.
    ~CrystalShieldTest() override {
        Release(KeyCode::Q);
        Release(KeyCode::W);
    }

    // Presses the wall's button and lets the raise run out.
    CrystalShield* Raise() {
        // The 0.8 s lies just past the end of the raise, so the caller starts with a free hero and
        // a wall already 0.8 s into its life. The pointer is a plain one: take a Ref before
        // stepping on to where the wall may be gone.
        Tap(KeyCode::Q);
        StepSeconds(0.8f);
        return shield->currentShield();
    }

    Actor_CrystalShield* shield = nullptr;
};

// ---- raising --------------------------------------------------------------------------------------

TEST_F(CrystalShieldTest, APressHoldsHimStillWhileTheWallRisesAtItsSpawnPoint) {
    ASSERT_NE(shield, nullptr);
    EventRecorder raised(shield->activateShieldEvent());
    Hold(KeyCode::W);  // he wants to walk on: the raise holds him
    // Gives him a walking stride before the press, so that there is some motion for the raise to
    // stop.
    StepSeconds(0.2f);
    Tap(KeyCode::Q);
    const engine::Vector3 before = Feet();
    EXPECT_EQ(raised.count(), 1u);
    EXPECT_TRUE(shield->activatingShield());
    EXPECT_TRUE(hero.actor->gates().Holds(GateState::RaisingShield));
    ASSERT_NE(shield->movementSource(), nullptr);
    EXPECT_EQ(shield->movementSource()->priorityLevel(), MovementPriorityLevel::CrystalShield);
    CrystalShield* wall = shield->currentShield();
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(shield->shieldActive());
    // 1.5 m in front of his feet, facing his way.
    EXPECT_NEAR(
        glm::distance(wall->transform().position(), Feet() + hero.object->transform().forward() * 1.5f), 0,
        0.1f);

    // 0.7 s and 0.78 s after the press bracket the end of the raise. W stays down throughout, so
    // without the hold he would have walked far past the 0.2 m allowed below.
    StepSeconds(0.7f);
    EXPECT_TRUE(shield->activatingShield());
    EXPECT_LT(glm::distance(Feet(), before), 0.2f);  // what his stride still carried
    StepSeconds(0.08f);
    EXPECT_FALSE(shield->activatingShield());
    EXPECT_FALSE(HoldsShieldRequests(*hero.mover));
    EXPECT_FALSE(hero.actor->gates().Holds(GateState::RaisingShield));
    // The raise ending does not end the wall: activatingShield() covers the hold alone,
    // shieldActive() the wall's whole stand.
    EXPECT_TRUE(shield->shieldActive());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(CrystalShieldTest, TwoPressesASecondApartRaiseOneWall) {
    EventRecorder raised(shield->activateShieldEvent());
    CrystalShield* first = Raise();
    StepSeconds(0.2f);
    // Beside the wall he is not standing on it, so that rule cannot be what refuses the next
    // press.
    hero.object->transform().SetPosition(Feet() + engine::Vector3(4, 0, 0));  // off to the side
    Tap(KeyCode::Q);                                                          // a second after the first
    EXPECT_EQ(raised.count(), 1u);
    EXPECT_EQ(shield->currentShield(), first);
    // The presses fall at 0, 1.0 and 1.5 s. The second is refused and the third accepted, so the
    // cool-down has to end between 1.0 and 1.5 s.
    StepSeconds(0.5f);  // past the cool-down: the next press replaces it
    // Taken before the press that replaces the wall, since the plain pointer must not be followed
    // afterwards.
    const engine::Ref<CrystalShield> old(first);
    Tap(KeyCode::Q);
    EXPECT_EQ(raised.count(), 2u);
    StepFrames(1);
    EXPECT_FALSE(old);
    EXPECT_NE(shield->currentShield(), nullptr);
}

TEST_F(CrystalShieldTest, StandingOnTheWallBlocksANewOneAndStandingBesideItReplacesIt) {
    CrystalShield* wall = Raise();
    ASSERT_NE(wall, nullptr);
    // Brings the wall to 1.8 s, past the cool-down, so that the refusal below comes from where he
    // stands.
    StepSeconds(1);
    // Up onto it: put on its top, where the controller stands on its solid part.
    const engine::Vector3 top = wall->transform().position() + engine::Vector3(0, 2.5f, 0);
    hero.body->transform().SetPosition(top + engine::Vector3(0, 0.1f, 0));
    StepSeconds(0.3f);
    ASSERT_TRUE(Grounded());
    ASSERT_NE(hero.controller->groundedObject(), nullptr);
    EXPECT_EQ(&hero.controller->groundedObject()->gameObject(), &wall->colliders()[0]->gameObject());
    EXPECT_FALSE(shield->CanActivateShield());
    Tap(KeyCode::Q);
    EXPECT_EQ(shield->currentShield(), wall);

    // Off the wall to the side and back onto the floor. Nothing but his place has changed, and the
    // same press now replaces the wall.
    hero.body->transform().SetPosition(wall->transform().position() + engine::Vector3(3, 0.1f, -2));
    StepSeconds(0.3f);
    ASSERT_TRUE(Grounded());
    const engine::Ref<CrystalShield> old(wall);
    Tap(KeyCode::Q);
    StepFrames(1);
    EXPECT_FALSE(old);
    EXPECT_TRUE(shield->shieldActive());
}

TEST_F(CrystalShieldTest, InTheAirOrWhileBridgingNoWallRises) {
    hero.mover->Jump(8);
    StepFrames(5);
    Tap(KeyCode::Q);
    EXPECT_FALSE(shield->activatingShield());
    // Time to come down from the jump, as the second half needs him on the ground when he presses
    // R.
    StepSeconds(1.5f);
    Tap(KeyCode::R);  // a bridge from the ground
    StepFrames(2);
    ASSERT_TRUE(hero.actor->gates().Holds(GateState::Bridging));
    EXPECT_FALSE(shield->CanActivateShield());
    StepSeconds(2);
}

// ---- integrity ------------------------------------------------------------------------------------

TEST_F(CrystalShieldTest, FourHitsBreakTheWallElevenTenthsOfASecondEarlierFromFrontOrBehind) {
    // An untouched wall stands its lifetime.
    CrystalShield* untouched = Raise();
    const engine::Ref<CrystalShield> first(untouched);
    // Starts at the 0.8 s that Raise() has already stepped, so the total counts from the press.
    float untouchedSeconds = 0.8f;
    while (first && untouchedSeconds < 10) {
        StepFrames(1);
        untouchedSeconds += kFrame;
    }
    EXPECT_NEAR(untouchedSeconds, kLifetime, 0.05f);

    CrystalShield* wall = Raise();
    const engine::Ref<CrystalShield> second(wall);
    EventRecorder<CrystalShield*> hits(wall->takeDamageEvent());
    EventRecorder<CrystalShield*> broken(wall->destroyEvent());
    const engine::Vector3 front = wall->transform().forward();
    HitboxRoot* root = wall->GetComponent<HitboxRoot>();
    const float before = wall->integrity();
    // No frame passes between these four hits, so the loss of integrity measured below is theirs
    // alone, without the share that time takes.
    root->Hit(EnemyHit(front));
    root->Hit(EnemyHit(-front));     // from behind: the same
    root->Hit(EnemyHit(front, 50));  // the amount plays no part
    root->Hit(EnemyHit(-front, 0.1f));
    EXPECT_EQ(hits.count(), 4u);
    EXPECT_NEAR(before - wall->integrity(), 4 * CrystalShield::kHitCost, 1e-4f);
    EXPECT_EQ(wall->timeSinceTakeDamage(), 0);  // the shake restarts
    float seconds = 0.8f;
    while (second && seconds < 10) {
        StepFrames(1);
        seconds += kFrame;
    }
    // Four hits bring the end 1.1 s forward, which makes each worth 1.1 / 4 = 0.275 s of standing.
    EXPECT_NEAR(untouchedSeconds - seconds, 1.1f, 0.05f);
    // The wall ran out by time here, not by a hit, and still reported its end, once.
    EXPECT_EQ(broken.count(), 1u);
}

TEST_F(CrystalShieldTest, AHitAtTheLastOfItsIntegrityBreaksItAtOnceAndItLeavesTheCameraIgnoreSet) {
    CrystalShield* wall = Raise();
    // Fetched while the wall stands, because its colliders can't be asked for once it is gone.
    const engine::Ref<engine::GameObject> solid(&wall->colliders()[0]->gameObject());
    EXPECT_TRUE(Actor_Camera2::blockerIgnoreObjects().contains(solid));
    // With the 0.8 s of Raise() this leaves 0.25 s, less than the 0.275 s one hit costs. The two
    // ASSERTs confirm that state before the hit.
    StepSeconds(kLifetime - 0.8f - 0.25f);  // about a quarter second left
    ASSERT_GT(wall->integrity(), 0);
    ASSERT_LE(wall->integrity(), CrystalShield::kHitCost);
    EventRecorder<CrystalShield*> broken(wall->destroyEvent());
    const engine::Ref<CrystalShield> live(wall);
    wall->GetComponent<HitboxRoot>()->Hit(EnemyHit(wall->transform().forward()));
    // Integrity stops at zero instead of going below it. The wall can still be read here because
    // it is removed only by the next frame.
    EXPECT_EQ(wall->integrity(), 0);
    EXPECT_TRUE(wall->broken());
    StepFrames(1);
    EXPECT_FALSE(live);
    EXPECT_EQ(broken.count(), 1u);
    EXPECT_FALSE(Actor_Camera2::blockerIgnoreObjects().contains(solid));
}

// ---- ending it from outside -----------------------------------------------------------------------

struct EndCase {
    const char* name;
    std::function<void(crystal_test::CrystalWorld&, Actor_CrystalShield&)> end;
};

class CrystalShieldEndTest : public CrystalShieldTest, public ::testing::WithParamInterface<EndCase> {};

// Mid-raise and once standing: the wall breaks and nothing of the raise is left on the mover.
TEST_P(CrystalShieldEndTest, EndingItBreaksTheWallAndDestroysEveryRequest) {
    for (bool standing : {false, true}) {
        // Looked up anew each round, since the end of the round before took the old behaviour
        // away.
        Actor_CrystalShield* current = Ability<Actor_CrystalShield>();
        ASSERT_NE(current, nullptr);
        Tap(KeyCode::Q);
        if (standing) StepSeconds(0.8f);
        // Proves the round is in the phase it means to test: still raising in the first, standing
        // in the second.
        ASSERT_EQ(current->activatingShield(), !standing);
        const engine::Ref<CrystalShield> wall(current->currentShield());
        ASSERT_TRUE(wall);
        // The end may destroy the behaviour, so from here on it is asked through this Ref and not
        // through `current`.
        const engine::Ref<Actor_CrystalShield> live(current);
        GetParam().end(*this, *current);
        StepFrames(1);
        EXPECT_FALSE(wall) << standing;
        // A form switched away takes the behaviour with it.
        EXPECT_TRUE(!live || !live->activatingShield()) << standing;
        EXPECT_FALSE(HoldsShieldRequests(*hero.mover)) << standing;
        // Longer than a whole raise, so a request that the interrupted raise made late would still
        // be seen.
        StepSeconds(1);
        EXPECT_FALSE(HoldsShieldRequests(*hero.mover)) << standing;
        if (!Ability<Actor_CrystalShield>()) ToGlasshorn();
        // Together with the second above this puts the next round's press beyond the 1.5 s at
        // which a new wall was accepted earlier.
        StepSeconds(1.6f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CrystalShieldEndTest,
    ::testing::Values(EndCase{"BehaviourRemoved",
                              [](crystal_test::CrystalWorld&, Actor_CrystalShield& s) {
                                  // The ability may be destroyed inside this call, so `s` must not
                                  // be used after it.
                                  s.actor()->RemoveBehaviour(&s);
                              }},
                      EndCase{"FormSwitchedAway",
                              [](crystal_test::CrystalWorld&, Actor_CrystalShield& s) {
                                  s.actor()->GetBehaviour<Actor_Transformation>()->TransformToJory();
                              }}),
    veyran::testing::CaseName());

}  // namespace
