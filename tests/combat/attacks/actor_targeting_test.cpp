/*
 * Checks which target the hero's lock-on picks for a swing, how long it remembers that target and
 * how it turns him toward it. Tests place targets by angle and distance, step a frame so that
 * these become valid, then call FindAttackTarget() as an attack would. That call returns a target
 * just when it newly chooses one; a remembered target is taken up again with a null result and is
 * read through currentTarget(). StopTargeting() ends the hold but leaves the memory, which later
 * fades or is dropped when the target dies. Turning is observed through the mover's rotation
 * sources.
 */
#include "combat/attacks/actor_targeting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack.h"
#include "combat/attacks/attack_target.h"
#include "combat/damage/actor_health_and_death.h"
#include "content/heroes/hero_builder.h"
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/character_world.h"
#include "player/movement/rotation_source.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using veyran::testing::PrintTo;

constexpr float kSearchRadius = 8;  // metres

// A grounded hero facing +z with the lock-on, his runner and a stick; targets are spheres on
// "Actor" with an AttackTarget, each with an actor and health unless asked otherwise.
class TargetingTest : public movement_test::CharacterWorld {
protected:
    void SetUp() override {
        Floor();
        hero = MakeCharacter({0, 0, 0}, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            character = sets.character;
            runner = object.AddComponent<Actor_Attack>();
            targeting = object.AddComponent<Actor_Targeting>();
            direction = engine::GameObject::Create("Target Direction");
            // As a child of the hero, this object points where he faces whenever its local
            // rotation is identity. The turning test relies on that to see the direction reset.
            direction->transform().SetParent(&object.transform(), false);
            targeting->SetTargetDirectionObject(direction);
            targeting->SetTargetRadius(kSearchRadius);
            list.insert(list.end(), {sets.input, runner, targeting});
        });
        // The player is a target himself, as in two-player mode; the lock-on never picks him.
        hero.object->AddComponent<AttackTarget>()->SetActor(hero.actor);
        // The hero has to land first: targets are placed relative to his position, and a hero
        // still falling would shift their heights against him.
        StepSeconds(0.5f);
        ground = hero.position().y;
    }

    struct Target {
        AttackTarget* target = nullptr;
        // Stays null for a target made without an actor, so such a target can't be passed to
        // Kill().
        Actor_HealthAndDeath* health = nullptr;
    };

    // At `yaw` degrees from +z, `distance` metres from the hero on the ground plane, `height` above him.
    Target MakeTarget(const std::string& name, float yaw, float distance = 4, float height = 0,
                      bool withActor = true) {
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer("Actor"));
        // Turns a forward vector by the yaw and stretches it to the distance: yaw 0 and distance 4
        // give (0, 0, 4) from the hero, and yaw 180 with distance 2 puts the target 2 m behind
        // him.
        const Vector3 offset = engine::math::YawRotation(yaw) * Vector3(0, 0, distance);
        object->transform().SetPosition(hero.position() + offset + Vector3(0, height, 0));
        object->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
        Target made;
        made.target = object->AddComponent<AttackTarget>();
        // Differs from the collider's 0.4 on purpose of measurement: from 4 m away the near edge
        // lies at 3.5 m by this radius, but would lie at 3.6 m by the collider's.
        made.target->SetRadius(0.5f);
        if (withActor) {
            auto* actor = object->AddComponent<Actor>();
            made.health = object->AddComponent<Actor_HealthAndDeath>();
            actor->SetActorBehaviours({made.health});
            made.target->SetActor(actor);
        }
        return made;
    }

    // The stick pointing `yaw` degrees from +z (there is no camera: stick space is world space).
    void Stick(float yaw) {
        const Vector3 d = engine::math::YawRotation(yaw) * Vector3(0, 0, 1);
        // The ground plane's x and z become the stick's x and y.
        character->moveAxis.SetAxisRaw(Vector2(d.x, d.z));
    }
    void ReleaseStick() { character->moveAxis.SetAxisRaw(Vector2(0, 0)); }

    static std::string Name(const AttackTarget* target) {
        // A null target becomes a plain string, so comparisons need no null check and a failure
        // prints a readable name.
        return target ? target->gameObject().name() : "none";
    }

    const RotationSource* TurnRequest() const {
        // The lock-on's request is recognised by its tag among the mover's other rotation sources.
        // Null means that no such request is registered at the moment, so look it up again after
        // stepping instead of keeping the pointer.
        for (const RotationSource* source : hero.mover->yawRotationGroup().rotationSources())
            if (source->tag() == "Targeting") return source;
        return nullptr;
    }

    movement_test::Character hero;
    InputSystem_Character* character = nullptr;
    Actor_Attack* runner = nullptr;
    Actor_Targeting* targeting = nullptr;
    engine::GameObject* direction = nullptr;
    float ground = 0;  // the hero's feet once landed
};

// ---- picking --------------------------------------------------------------------------------------

TEST_F(TargetingTest, PicksTheCandidateNearestTheFacingAndHoldsIt) {
    MakeTarget("Ahead Left", -20);
    MakeTarget("Ahead Right", 10);
    // Closer than either target ahead, so a choice by distance would pick this one. The choice
    // goes by angle: 10 degrees off beats 20 and 180.
    MakeTarget("Behind", 180, 2);
    MakeTarget("Too Far", 0, kSearchRadius + 2);
    StepFrames(1);  // targets become valid as they start

    EXPECT_EQ(Name(targeting->FindAttackTarget()), "Ahead Right");
    EXPECT_TRUE(targeting->targeting());
    EXPECT_TRUE(targeting->recentlyTargeting());
    // The near edge of its body, seen from the hero.
    const Vector3 centre = targeting->currentTarget()->transform().position();
    const Vector3 edge = targeting->GetTargetPosition();
    EXPECT_NEAR(glm::length(edge - centre), 0.5f, 1e-4f);
    // The target's centre is 4 m away and its radius is 0.5 m, which leaves 3.5 m to the near
    // edge.
    EXPECT_NEAR(glm::length(edge - hero.position()), 3.5f, 1e-3f);
}

TEST_F(TargetingTest, NoCandidateGivesNoTargetAndNoTurn) {
    MakeTarget("Too Far", 0, kSearchRadius + 2);
    StepFrames(1);
    EXPECT_EQ(targeting->FindAttackTarget(), nullptr);
    EXPECT_FALSE(targeting->targeting());
    // Without a target the position is the zero vector, which is also a valid place in the world.
    // Callers have to ask targeting() before they use it.
    EXPECT_EQ(targeting->GetTargetPosition(), Vector3(0, 0, 0));
    // Gives the lock-on time to register a turn, so that the null below means it made none.
    StepFrames(2);
    EXPECT_EQ(TurnRequest(), nullptr);
}

TEST_F(TargetingTest, TheRememberedTargetIsKeptWithinACombo) {
    const Target first = MakeTarget("First", 20);
    StepFrames(1);
    ASSERT_EQ(targeting->FindAttackTarget(), first.target);
    targeting->StopTargeting();
    EXPECT_FALSE(targeting->targeting());
    EXPECT_TRUE(targeting->recentlyTargeting());

    // A better-placed newcomer does not take over the next swing: no new search is asked for.
    MakeTarget("Newcomer", 0, 2);
    StepFrames(1);
    EXPECT_EQ(targeting->FindAttackTarget(), nullptr) << "nothing newly chosen";
    // The null result above did not mean an empty hand: the lock-on holds the remembered target
    // again.
    EXPECT_EQ(targeting->currentTarget(), first.target);
}

TEST_F(TargetingTest, ARememberedTargetIsForgottenAfterAWhileWithoutTargeting) {
    const Target first = MakeTarget("First", 0);
    StepFrames(1);
    ASSERT_EQ(targeting->FindAttackTarget(), first.target);
    targeting->StopTargeting();
    // The two steps bracket the limit. The first stops 0.1 s short of kForgetAfter, the second
    // ends 0.1 s beyond it.
    StepSeconds(Actor_Targeting::kForgetAfter - 0.1f);
    EXPECT_TRUE(targeting->recentlyTargeting());
    StepSeconds(0.2f);
    EXPECT_FALSE(targeting->recentlyTargeting());
}

TEST_F(TargetingTest, ADeadRememberedTargetIsReplacedAndNeverHeldAgain) {
    const Target first = MakeTarget("First", 0);
    const Target second = MakeTarget("Second", 60);
    StepFrames(1);
    ASSERT_EQ(targeting->FindAttackTarget(), first.target);
    targeting->StopTargeting();

    // The dead target still lies straight ahead, against 60 degrees for the other. Both the memory
    // and the new search have to pass it over for the second to be chosen.
    veyran::testing::Kill(*first.health);
    EXPECT_EQ(targeting->FindAttackTarget(), second.target);
    targeting->StopTargeting();

    // With nobody left alive the swing goes where he faces, not toward a body.
    veyran::testing::Kill(*second.health);
    EXPECT_EQ(targeting->FindAttackTarget(), nullptr);
    EXPECT_FALSE(targeting->targeting());
    // Death clears the memory at once, without the wait for kForgetAfter.
    EXPECT_FALSE(targeting->recentlyTargeting());
}

TEST_F(TargetingTest, SkipsInvalidTargetsAndTakesOnesWithoutActorOrHealth) {
    const Target crystal = MakeTarget("Shielded Crystal", 0);
    MakeTarget("Post", 50, 4, 0, /*withActor=*/false);
    StepFrames(1);
    // Done after the frame in which the target starts, because starting makes it valid and would
    // undo an earlier call.
    crystal.target->SetValid(false);
    EXPECT_EQ(Name(targeting->FindAttackTarget()), "Post");

    // Made valid again, it wins the next search (the post is forgotten only once it is not held).
    targeting->StopTargeting();
    // Without this wait the post would still be remembered and taken up again, and the call below
    // would return null instead of the crystal.
    StepSeconds(Actor_Targeting::kForgetAfter + 0.1f);
    crystal.target->SetValid(true);
    EXPECT_EQ(targeting->FindAttackTarget(), crystal.target);
}

struct HeightCase {
    const char* name;
    // The limit of 3 m is inclusive in both directions. At 3.5 m the target is still only about
    // 5.3 m away from the hero, well inside the search radius, so height alone rules it out.
    float height;  // metres above the hero's feet
    bool chosen;
};

class TargetHeightTest : public TargetingTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(TargetHeightTest, OnlyCandidatesWithinThreeMetresOfHeightCount) {
    // Placed from the hero's own feet so that the difference is exact.
    const Target made = MakeTarget("Perch", 0, 4, 0);
    made.target->transform().SetPosition(Vector3(0, ground + GetParam().height, 4));
    StepFrames(1);
    // Compared without tolerance because the 3 m cases sit exactly on the limit, where a rounding
    // error could push the target out.
    ASSERT_EQ(made.target->transform().position().y - hero.position().y, GetParam().height);
    EXPECT_EQ(targeting->FindAttackTarget() == made.target, GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(Heights, TargetHeightTest,
                         ::testing::Values(HeightCase{"ThreeAbove", 3.0f, true},
                                           HeightCase{"ThreeAndAHalfAbove", 3.5f, false},
                                           HeightCase{"ThreeBelow", -3.0f, true},
                                           HeightCase{"ThreeAndAHalfBelow", -3.5f, false}),
                         veyran::testing::CaseName());

// ---- the stick ------------------------------------------------------------------------------------

struct StickCase {
    const char* name;
    // The cases place the threshold between 30 and 40 degrees, and the negative one shows that the
    // size of the swing counts, not its side.
    float swing;  // degrees the stick turns away from the direction of the last search
    const char* chosen;
};

class StickSwingTest : public TargetingTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickSwingTest, OnlyAFarEnoughSwingStartsANewSearchFromTheStick) {
    MakeTarget("Ahead", 0);
    MakeTarget("Aside", GetParam().swing);
    StepFrames(1);
    // With the stick at rest the first search goes by the hero's facing, which sets the direction
    // that the later swing is measured from.
    ASSERT_EQ(Name(targeting->FindAttackTarget()), "Ahead");
    targeting->StopTargeting();

    Stick(GetParam().swing);
    // The result is ignored because it is null when the old target is kept. In each case "Aside"
    // lies exactly where the stick points, so at 30 degrees it is the memory that keeps "Ahead".
    targeting->FindAttackTarget();
    EXPECT_EQ(Name(targeting->currentTarget()), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(Swings, StickSwingTest,
                         ::testing::Values(StickCase{"ThirtyDegreesKeeps", 30, "Ahead"},
                                           StickCase{"FortyDegreesSearches", 40, "Aside"},
                                           StickCase{"FortyTheOtherWaySearches", -40, "Aside"}),
                         veyran::testing::CaseName());

TEST_F(TargetingTest, NoNewTargetIsChosenWhileAnAttackRuns) {
    MakeTarget("Ahead", 0);
    StepFrames(1);
    auto* swing = engine::Assets::Create<engine::Prefab>("Swing", [](engine::GameObject& root) {
        Attack* attack = root.AddComponent<Attack>();
        attack->SetTimeMode(Attack::TimeMode::Fixed);
        attack->SetLength(1);
    });
    // Started directly on the runner, without a search beforehand, so there is no remembered
    // target that could explain the null below.
    runner->StartAttack(swing);
    StepFrames(1);  // the lock-on sees the runner busy
    EXPECT_EQ(targeting->FindAttackTarget(), nullptr);
    // Outlasts the 1 s swing, after which the same target can be chosen.
    StepSeconds(1.1f);
    EXPECT_EQ(Name(targeting->FindAttackTarget()), "Ahead");
}

// ---- turning --------------------------------------------------------------------------------------

TEST_F(TargetingTest, WhileHoldingATargetThePlayerTurnsTowardItAndLetsGoAfter) {
    MakeTarget("Right", 90);
    StepFrames(1);
    Stick(90);
    ASSERT_EQ(Name(targeting->FindAttackTarget()), "Right");
    // The stick is set and released without a frame in between. It steers the search but can't
    // move or turn the hero, so the turn seen below comes from the lock-on.
    ReleaseStick();
    StepFrames(1);
    const RotationSource* turn = TurnRequest();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->priorityLevel(), RotationPriorityLevel::Targeting);
    EXPECT_NEAR(turn->rotation(), 90, 1e-3f);
    EXPECT_NEAR(engine::math::YawOf(direction->transform().forward()), 90, 1e-3f);
    StepSeconds(1);
    // DeltaAngle takes the shortest way round, so a yaw that is off by a full turn, such as -270,
    // still counts as 90.
    EXPECT_NEAR(engine::math::DeltaAngle(hero.mover->currentYawAngle(), 90), 0, 1.0f);

    targeting->StopTargeting();
    StepFrames(1);
    EXPECT_EQ(TurnRequest(), nullptr);
    // The direction object falls back to the hero's own facing. It is the local rotation that is
    // identity, as he himself has already turned.
    EXPECT_EQ(direction->transform().localRotation(), engine::math::Identity());

    // The second time round a fresh request is made.
    ASSERT_EQ(Name(targeting->FindAttackTarget()), "none") << "held again from memory, not newly chosen";
    StepFrames(1);
    // The first request left the group when targeting stopped, so the lock-on has to register one
    // again even though the target is the same.
    EXPECT_NE(TurnRequest(), nullptr);
}

}  // namespace
