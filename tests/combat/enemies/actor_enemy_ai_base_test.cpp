/*
 * Drives the shared enemy AI through small test brains and checks its states, steering, knock-back
 * and shock stuns. Events from the enemy and health parts reach the brain's Received methods,
 * which change state; the running state is a routine that asks for movement frame by frame, and
 * the movement and rotation sources ease toward what it asked. State changes show as soon as the
 * event call returns, while motion needs frames to be stepped. The last part checks a state that
 * hands over to another during its own first step.
 */
#include "combat/enemies/actor_enemy_ai_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "enemy_world.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "progression/application_config_data.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace enemy_test {
namespace {

// The smallest kind: it walks at the target while aggroed, freezes when it loses him, takes the
// standard knock-back from hits, and a shock stuns it for 3 s and is passed on.
class TestBrain : public Actor_EnemyAI_Base {
public:
    // Both switches are read again in each frame of State_Approaching, so a test can flip them
    // while the state is running.
    bool wiggle = false;
    bool dontClump = true;

    void GainAggroReceived(Actor* target) override {
        // Runs for the first sighting and again when a frozen enemy finds its target, so in both
        // cases the approach starts afresh.
        Actor_EnemyAI_Base::GainAggroReceived(target);
        EnterFirstState();
    }
    void LoseAggroReceived(Actor* target) override {
        Actor_EnemyAI_Base::LoseAggroReceived(target);
        EnterFrozen();
    }
    void DamageReceived(const DamageInfo& hit) override {
        Actor_EnemyAI_Base::DamageReceived(hit);
        // A stunned brain ignores further shocks: its 3 s are not started over and it does not
        // pass the shock on again. The knock-back below still happens for each hit.
        if (hit.shockStun && !shockStunned()) {
            SetShockStunTimer(3);
            PropagateShockStun(hit);
        }
        EnterGettingHit(hit);
    }

protected:
    // The name is passed along with the routine because stateName() reports it, and the tests
    // compare against exactly this text.
    void EnterFirstState() override { ChangeState(State_Approaching(), "State_Approaching"); }

    engine::Routine State_Approaching() {
        SetSpeedType(SpeedType::Run);
        for (;;) {
            // Checked in each frame, since aggro can end while the routine is suspended; the loop
            // then asks for a stop instead of steering at a lost target.
            if (enemy() && enemy()->aggroed())
                MoveTowardsTarget(4, dontClump, wiggle);
            else
                StopMoving();
            co_await engine::NextFrame{};
        }
    }
};

struct Brained {
    TestEnemy body;
    // Points to a component on the body's object. The two pointers below stay null until AddHitbox
    // is called.
    TestBrain* brain = nullptr;
    HitboxRoot* root = nullptr;
    HitboxCollider* hitbox = nullptr;
};

class EnemyAITest : public EnemyWorld {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        Floor();
    }

    Brained MakeBrained(const std::string& name, const Vector3& feet, bool withHealth = true) {
        Brained b;
        // Callers give the height of the feet, while the object's position is its middle. Half the
        // height and a gap of 0.1 are added, so an enemy on a ledge at 6 starts just above the
        // ledge instead of inside it.
        b.body = MakeEnemy(
            name, feet + Vector3(0, kHalfHeight + 0.1f, 0),
            [&b](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                list.push_back(b.brain = o.AddComponent<TestBrain>());
            },
            withHealth);
        b.brain->SetRunSpeed(4);
        b.brain->SetWeight(2);
        // A flat curve of 1 leaves a hit's force as it is, so with the weight of 2 a force of 6
        // pushes at 3.
        b.brain->SetGetHitCurve(engine::AnimationCurve::Constant(0, 1, 1));
        return b;
    }

    // Gives the enemy a hitbox sphere (on "Hitbox") whose root is its actor's.
    void AddHitbox(Brained& b) {
        b.root = b.body.body.object->AddComponent<HitboxRoot>();
        b.root->SetParentActor(b.body.actor());
        b.root->AssignDamageTeam(DamageTeam::Enemy);
        engine::GameObject* box = engine::GameObject::Create(b.body.body.object->name() + " hitbox");
        box->SetLayer(Layer("Hitbox"));
        box->transform().SetParent(&b.body.body.object->transform(), false);
        auto* sphere = box->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.5f);
        sphere->SetIsTrigger(true);
        b.hitbox = box->AddComponent<HitboxCollider>();
        b.hitbox->SetRoot(b.root);
        // The health must hold the root before its references are assigned, because that call
        // subscribes to the roots it knows. Swapped, hits on this sphere would not reach the
        // health.
        b.body.health->SetHitboxRoots(b.root);
        b.body.health->AssignActorReferences(b.body.actor());  // subscribes to the new root
    }

    // What the brain's movement source is putting out at the moment, not a distance measured
    // between frames.
    static Vector3 Velocity(const Brained& b) { return b.brain->movementSource()->movement(); }
    static float Flat(const Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
};

// ---- the states ----------------------------------------------------------------------------------

TEST_F(EnemyAITest, EveryStateIsReachedAndLeftByItsEvent) {
    // Straight ahead on +z, so the approach shows in z alone and a push toward -z is clearly
    // against it.
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 20});
    Brained grunt = MakeBrained("Grunt", {0, 0, 0});
    StepFrames(1);
    EXPECT_EQ(grunt.brain->stateName(), "State_Approaching");  // aggro gained in its first frame
    StepSeconds(1);
    // At a run speed of 4 a full second would cover 4 units; the low limit leaves room for getting
    // up to speed.
    EXPECT_GT(grunt.body.position().z, 1.5f);
    EXPECT_NEAR(Velocity(grunt).z, 4, 0.1f);
    EXPECT_EQ(grunt.body.body.mover->movementSpeedType(), Actor_Movement::MovementSpeedType::Run);

    grunt.body.health->DamageReceived(HitFrom(lead.actor(), 1, {0, 0, -6}));
    EXPECT_EQ(grunt.brain->stateName(), "State_GettingHit");
    // A force of -6 x 1 from the curve / weight 2 = -3, replacing the run of +4 before a single
    // frame has passed.
    EXPECT_NEAR(Velocity(grunt).z, -3, 1e-4f);  // written at once: force x curve / weight
    EXPECT_NEAR(engine::math::DeltaAngle(grunt.brain->targetRotation(), 0), 0,
                1e-3f);  // faces the hit's origin
    // The two steps straddle the end of the knock-back: still going after 0.4 s, over by 0.6 s.
    StepSeconds(0.4f);
    EXPECT_EQ(grunt.brain->stateName(), "State_GettingHit");
    StepSeconds(0.2f);
    EXPECT_EQ(grunt.brain->stateName(), "State_Approaching");  // the exit: back to the first state

    grunt.brain->GrappledReceived();
    EXPECT_EQ(grunt.brain->stateName(), "State_Grappled");
    EXPECT_NEAR(grunt.brain->grappleStunTimer(), 3 - kFrame, 1e-4f);  // its first step ran at once
    // The grapple holds for 3 s. At 2.9 s it must still hold, and the next step takes it to 3.1 s.
    StepSeconds(2.9f);
    EXPECT_EQ(grunt.brain->stateName(), "State_Grappled");
    EXPECT_EQ(grunt.body.body.mover->movementSpeedType(), Actor_Movement::MovementSpeedType::Idle);
    StepSeconds(0.2f);
    EXPECT_EQ(grunt.brain->stateName(), "State_Approaching");

    grunt.body.enemy->LoseAggro();
    EXPECT_EQ(grunt.brain->stateName(), "State_Frozen");
    lead.MoveTo({0, 1.1f, 300});  // out of reach, so it stays frozen
    StepSeconds(1);
    EXPECT_EQ(grunt.brain->stateName(), "State_Frozen");
    EXPECT_LT(glm::length(Velocity(grunt)), 0.01f);

    grunt.body.enemy->GainAggro(lead.actor());  // found again
    EXPECT_EQ(grunt.brain->stateName(), "State_Approaching");
}

TEST_F(EnemyAITest, AKillingHitKnocksBackThenDiesAndTheBodyNeverFightsAgain) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 10});
    Brained grunt = MakeBrained("Grunt", {0, 0, 0});
    StepFrames(1);
    grunt.body.health->DamageReceived(HitFrom(lead.actor(), 1000, {0, 0, -6}));
    ASSERT_TRUE(grunt.body.health->dead());
    // The health is dead already, but the knock-back is entered all the same and hands over to the
    // dead state on the next frame.
    EXPECT_EQ(grunt.brain->stateName(), "State_GettingHit");  // the push of the killing hit
    StepFrames(1);
    EXPECT_EQ(grunt.brain->stateName(), "State_Dead");
    EXPECT_EQ(grunt.body.body.mover->movementSpeedType(), Actor_Movement::MovementSpeedType::Idle);

    // Both calls would start another state in a living enemy; gaining aggro runs EnterFirstState.
    // The dead state must refuse them, or the body would walk again.
    grunt.body.enemy->GainAggro(lead.actor());  // what a lingering body would hear
    grunt.brain->GrappledReceived();
    StepSeconds(1);
    EXPECT_EQ(grunt.brain->stateName(), "State_Dead");
}

struct KnockBackFacingCase {
    const char* name;
    Vector3 force;
    float yaw;  // the wanted yaw the hit leaves: where it came from
};
using veyran::testing::PrintTo;

class KnockBackFacingTest : public EnemyAITest, public ::testing::WithParamInterface<KnockBackFacingCase> {};

TEST_P(KnockBackFacingTest, AHitTurnsTheEnemyToFaceWhereItCameFrom) {
    const KnockBackFacingCase& c = GetParam();
    TestPlayer lead = MakePlayer("Lead", {20, 1.1f, 0});  // off to the right: it first faces 90
    Brained grunt = MakeBrained("Grunt", {0, 0, 0});
    StepFrames(2);
    // None of the cases expects 90, so the yaw found after the hit can only come from the hit.
    ASSERT_NEAR(engine::math::DeltaAngle(grunt.brain->targetRotation(), 90), 0, 1);
    grunt.body.health->DamageReceived(HitFrom(lead.actor(), 1, c.force));
    EXPECT_NEAR(engine::math::DeltaAngle(grunt.brain->targetRotation(), c.yaw), 0, 1e-3f);
}

// The result is the force's flat yaw plus 180, with height ignored: {6, 2, 0} points to 90 and
// gives 270, and {0, 0, -6} points to 180 and gives 360. DeltaAngle treats 360 and 0 as the same.
INSTANTIATE_TEST_SUITE_P(Cases, KnockBackFacingTest,
                         ::testing::Values(KnockBackFacingCase{"PushedBack", {0, 0, -6}, 0},
                                           KnockBackFacingCase{"PushedRight", {6, 2, 0}, 270},
                                           // No force has a yaw of 0: it turns to 180.
                                           KnockBackFacingCase{"NoForce", {0, 0, 0}, 180},
                                           KnockBackFacingCase{"StraightUp", {0, 5, 0}, 180}),
                         veyran::testing::CaseName());

TEST_F(EnemyAITest, ADeathWithoutAKnockBackStillEndsInTheDeadState) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 10});
    Brained grunt = MakeBrained("Grunt", {0, 0, 0});
    StepFrames(1);
    // Die does not go through DamageReceived, so no knock-back state is there to lead into the
    // dead one; the brain has to enter it directly.
    grunt.body.health->Die(HitFrom(lead.actor()));  // a kill straight on the health
    EXPECT_EQ(grunt.brain->stateName(), "State_Dead");
}

TEST_F(EnemyAITest, WithoutAMoverOrAHealthItNeitherMovesNorCrashes) {
    // The player gives the enemy a target, so the approach really runs and asks for movement that
    // nothing can carry out.
    MakePlayer("Lead", {0, 1.1f, 10});
    engine::GameObject* object = engine::GameObject::Create("Ghost");
    object->transform().SetPosition({0, 1.1f, 0});
    TestBrain* brain = nullptr;
    Actor_Enemy* enemy = nullptr;
    {
        engine::CreationBatch batch(world());
        Actor* actor = object->AddComponent<Actor>();
        enemy = object->AddComponent<Actor_Enemy>();
        brain = object->AddComponent<TestBrain>();
        actor->SetActorBehaviours({enemy, brain});
    }
    StepSeconds(1);
    EXPECT_EQ(brain->stateName(), "State_Approaching");
    EXPECT_EQ(object->transform().position(), Vector3(0, 1.1f, 0));
    EXPECT_TRUE(std::isfinite(brain->targetMoveDirection().z));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(EnemyAITest, AnAIWithNoStatesOfItsOwnStandsFrozen) {
    engine::GameObject* object = engine::GameObject::Create("Plain");
    Actor_EnemyAI_Base* brain = nullptr;
    {
        engine::CreationBatch batch(world());
        Actor* actor = object->AddComponent<Actor>();
        auto* enemy = object->AddComponent<Actor_Enemy>();
        brain = object->AddComponent<Actor_EnemyAI_Base>();
        actor->SetActorBehaviours({enemy, brain});
    }
    MakePlayer("Lead", {0, 1.1f, 5});
    // Time enough to notice the player 5 units away. TestBrain starts its approach from its own
    // override, which a plain base does not have.
    StepSeconds(0.5f);
    EXPECT_EQ(brain->stateName(), "");  // the base enters nothing by itself
    EXPECT_EQ(brain->targetMoveDirection(), Vector3(0, 0, 0));
}

// ---- measures and steering -----------------------------------------------------------------------

TEST_F(EnemyAITest, ATargetRightAboveMeasuresZeroAndTheCirclingStaysFinite) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 0});
    Brained flyer = MakeBrained("Flyer", {0, 0, 0});
    StepFrames(1);
    // Moved after the first frame, when the enemy already has its target. With no flat offset left
    // there is no direction to normalise, and dividing by that zero length would give NaN.
    flyer.body.body.object->transform().SetPosition({0, 6, 0});  // hovering right over him
    // Put back exactly underneath, because the checks that follow compare with zero.
    lead.MoveTo({0, 1.1f, 0});
    // The height difference of 4.9 is left out, so the distance is flat.
    EXPECT_FLOAT_EQ(flyer.brain->GetDistanceToTarget(), 0.0f);
    EXPECT_EQ(flyer.brain->GetDirectionToTarget(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(flyer.brain->GetAngleToTarget(), 0.0f);
    StepFrames(1);
    flyer.brain->HoverAroundTarget(6);
    const Vector3 wanted = flyer.brain->targetMoveDirection();
    EXPECT_TRUE(std::isfinite(wanted.x) && std::isfinite(wanted.y) && std::isfinite(wanted.z));
    EXPECT_FLOAT_EQ(wanted.y, 0.0f);
    EXPECT_NEAR(Flat(wanted), 4 * 1, 1e-3f);  // toward a point 1 unit out (the radius, at most 1 per call)
}

TEST_F(EnemyAITest, CirclingHeadsForThePointAtTheRadiusBehindTheEnemy) {
    MakePlayer("Lead", {0, 1.1f, 0});
    Brained flyer = MakeBrained("Flyer", {0, 0, -10});
    StepFrames(2);
    flyer.brain->HoverAroundTarget(9.5f);  // 10 units out, radius 9.5: comes half a unit closer
    const Vector3 wanted = flyer.brain->targetMoveDirection();
    EXPECT_GT(wanted.z, 0.0f);
    EXPECT_TRUE(std::isfinite(wanted.x));
    // Without a target there is nothing to circle, and the earlier request must be replaced by
    // zero instead of being carried on.
    flyer.body.enemy->LoseAggro();
    flyer.brain->HoverAroundTarget(9.5f);
    EXPECT_EQ(flyer.brain->targetMoveDirection(), Vector3(0, 0, 0));
}

struct ClumpCase {
    const char* name;
    float apart;  // units between the two enemies, across the way to the target
    float push;   // expected weight of the push
};

class EnemyClumpTest : public EnemyAITest, public ::testing::WithParamInterface<ClumpCase> {};

TEST_P(EnemyClumpTest, NeighboursPushTheApproachApartByTheirDistance) {
    const ClumpCase& c = GetParam();
    MakePlayer("Lead", {0, 1.1f, 30});
    Brained a = MakeBrained("A", {0, 0, 0});
    Brained b = MakeBrained("B", {c.apart, 0, 0});
    // Two bodies on one spot would be pushed apart by the physics during the step, and the
    // distance of zero would be gone before it is measured.
    if (c.apart == 0) engine::Physics::IgnoreCollision(*a.body.body.controller, *b.body.body.controller);
    StepFrames(1);
    a.brain->MoveTowardsTarget(4, true, false);
    // The neighbour stands on +x, so the push goes to -x and is added to the way ahead before
    // scaling to the speed. One unit apart gives (-1.25, 0, 1), of length 1.6, hence about -3.12
    // in x and 2.5 in z.
    const Vector3 expected = glm::normalize(Vector3(-c.push, 0, 1)) * 4.0f;
    const Vector3 wanted = a.brain->targetMoveDirection();
    EXPECT_NEAR(wanted.x, expected.x, 0.05f);
    EXPECT_NEAR(wanted.z, expected.z, 0.05f);
    a.brain->MoveTowardsTarget(4, false, false);  // clumping allowed: straight at him
    EXPECT_NEAR(a.brain->targetMoveDirection().x, 0, 1e-4f);
}

// The push shrinks with distance and is gone at 3. At distance 0 it is zero as well, since there
// is no direction to push in.
INSTANTIATE_TEST_SUITE_P(Separations, EnemyClumpTest,
                         ::testing::Values(ClumpCase{"OneApart", 1, 1.25f},
                                           ClumpCase{"TwoAndAHalfApart", 2.5f, 0.625f},
                                           ClumpCase{"ThreeApart", 3, 0}, ClumpCase{"OnTheSameSpot", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyAITest, AtALedgeTheApproachStopsButKeepsFacingTheTarget) {
    Box("Cliff top", {0, 5.5f, -2}, {4, 1, 8});  // top at 6 up to z = 2, the floor at 0 beyond
    MakePlayer("Lead", {0, 1.1f, 6});
    // The enemy stands 0.8 short of the edge at z = 2 with its target beyond it, so walking
    // straight on would take it over.
    Brained grunt = MakeBrained("Grunt", {0, 6, 1.2f});  // facing +z, the drop
    StepFrames(1);
    EXPECT_TRUE(grunt.brain->aboutToWalkOffLedge());
    grunt.brain->MoveTowardsTarget(4, true, true);
    EXPECT_EQ(grunt.brain->targetMoveDirection(), Vector3(0, 0, 0));
    // The wanted yaw still points at the target on +z: the ledge cancels the movement and not the
    // turning.
    EXPECT_NEAR(grunt.brain->targetRotation(), 0, 1e-3f);

    grunt.body.body.object->transform().SetPosition({0, 7.1f, -2});  // back from the edge
    StepFrames(1);
    EXPECT_FALSE(grunt.brain->aboutToWalkOffLedge());
}

TEST_F(EnemyAITest, TheWiggleTurnsTheApproachByAtMostItsStrength) {
    MakePlayer("Lead", {0, 1.1f, 40});
    Brained grunt = MakeBrained("Grunt", {0, 0, 0});
    grunt.brain->wiggle = true;
    grunt.brain->SetWiggle(30, 1);
    float widest = 0;
    for (int frame = 0; frame < 200; ++frame) {
        StepFrames(1);
        const Vector3 wanted = grunt.brain->targetMoveDirection();
        // The yaw of the wanted direction, 0 along +z, where the target is at the start.
        widest = std::max(widest, std::fabs(glm::degrees(std::atan2(wanted.x, wanted.z))));
        // The wiggle turns the direction without changing its length, so the speed asked for stays
        // at 4.
        EXPECT_NEAR(Flat(wanted), 4, 1e-3f);
    }
    EXPECT_LE(widest, 30 + 0.5f);
    // Guards against a wiggle that does nothing, which would meet the upper limit too.
    EXPECT_GT(widest, 1.0f);
}

TEST_F(EnemyAITest, TheYawRequestTurnsTowardTheWantedYawAtItsSpeed) {
    // Too far off to be approached, so no steering overwrites the yaw set by hand below.
    MakePlayer("Lead", {0, 1.1f, 300});
    Brained grunt = MakeBrained("Grunt", {0, 0, 0});
    StepFrames(1);
    grunt.body.enemy->LoseAggro();
    grunt.brain->SetTargetRotation(90);
    StepSeconds(1);
    EXPECT_NEAR(grunt.brain->rotationSource()->rotation(), 12, 0.3f);  // 12 degrees per second
    grunt.brain->AddToTargetRotation(-80);  // now 10, 2 degrees back: the last step lands on it exactly
    // At 0.02 s a frame a step is 0.24 degrees, so the 2 degrees back take 9 steps. The ninth is
    // cut short at 10, and the tenth frame must not swing past it.
    StepFrames(10);
    EXPECT_FLOAT_EQ(grunt.brain->rotationSource()->rotation(), 10.0f);
}

TEST_F(EnemyAITest, AGameplayStoppingConversationStopsEveryEnemySmoothlyWhileStatesRunOn) {
    MakePlayer("Lead", {0, 1.1f, 30});
    TestPlayer second = MakePlayer("Second", {20, 1.1f, 30});
    Brained grunt = MakeBrained("Grunt", {0, 0, 0});
    StepSeconds(1);
    ASSERT_NEAR(Velocity(grunt).z, 4, 0.1f);
    const float yaw = grunt.brain->rotationSource()->rotation();
    veyran::testing::StartConversation(*second.conversation);  // either player's dialogue stops them all
    grunt.brain->SetTargetRotation(yaw + 90);
    StepFrames(3);
    EXPECT_GT(Velocity(grunt).z, 0.1f);  // easing off, not cut
    StepSeconds(1);
    EXPECT_LT(glm::length(Velocity(grunt)), 0.01f);
    EXPECT_FLOAT_EQ(grunt.brain->rotationSource()->rotation(), yaw);  // no turning meanwhile
    // The conversation holds back movement and turning but not the state routine, so the approach
    // picks up again by itself once the talk ends.
    EXPECT_EQ(grunt.brain->stateName(), "State_Approaching");
    EXPECT_EQ(grunt.body.body.mover->movementSpeedType(), Actor_Movement::MovementSpeedType::Idle);
    veyran::testing::StopConversation(*second.conversation);
    StepSeconds(1);
    EXPECT_NEAR(Velocity(grunt).z, 4, 0.2f);
}

TEST_F(EnemyAITest, AZeroWeightIsReportedAndTheKnockBackStaysFinite) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 10});
    Brained grunt = MakeBrained("Grunt", {0, 0, 0});
    grunt.brain->SetWeight(0);
    StepFrames(1);
    grunt.body.health->DamageReceived(HitFrom(lead.actor(), 1, {0, 0, -6}));
    // The full force of -6 arrives, as if the weight were 1; dividing by the real weight of 0
    // would give an infinite speed.
    EXPECT_NEAR(Velocity(grunt).z, -6, 1e-4f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "weight"), 1);
}

// ---- shock stun ----------------------------------------------------------------------------------

TEST_F(EnemyAITest, AShockSpreadsThroughAGroupOneStepAtATimeSkippingTheStunned) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, -30});
    std::vector<Brained> group;
    // In a row 4 units apart, so a shock that reaches one neighbour at a time has to pass through
    // each enemy in turn.
    for (int i = 0; i < 4; ++i) group.push_back(MakeBrained("Grunt" + std::to_string(i), {4.0f * i, 0, 0}));
    for (Brained& b : group) AddHitbox(b);
    StepFrames(1);
    DamageInfo shock = HitFrom(lead.actor(), 1);
    shock.damageType = DamageType::Electric;
    shock.damageTeam = DamageTeam::Player1;
    // Set by hand, so the first stun does not hang on the root's roll for electric hits.
    shock.shockStun = true;
    const float before = group[1].body.health->currentHealth();
    group[0].hitbox->Hit(shock);
    EXPECT_TRUE(group[0].brain->shockStunned());
    // Passing on is delayed, so right after the hit the neighbour is still free.
    EXPECT_FALSE(group[1].brain->shockStunned());

    // Holds the frame in which each enemy was first stunned, with -1 for not yet.
    std::vector<int> stunnedAt(4, -1);
    stunnedAt[0] = 0;
    // Three gaps of at most 7 frames end by frame 21, so 40 leaves plenty of room.
    for (int frame = 1; frame <= 40; ++frame) {
        StepFrames(1);
        for (int i = 1; i < 4; ++i)
            if (stunnedAt[i] < 0 && group[i].brain->shockStunned()) stunnedAt[i] = frame;
    }
    for (int i = 1; i < 4; ++i) {
        ASSERT_GT(stunnedAt[i], 0) << "enemy " << i;
        const int gap = stunnedAt[i] - stunnedAt[i - 1];
        EXPECT_GE(gap, 5) << "enemy " << i;  // 0.1 s at 0.02 s a frame, and a frame more at most
        EXPECT_LE(gap, 7) << "enemy " << i;
    }
    // Each passed-on hit cost one point; the neighbour behind was stunned already and is skipped.
    EXPECT_FLOAT_EQ(group[1].body.health->currentHealth(), before - 1);
    EXPECT_FLOAT_EQ(group[3].body.health->currentHealth(), before - 1);
    // Longer than the 3 s stun, even for the last in the row. If neighbours could stun each other
    // again, some would still be stunned here.
    StepSeconds(3.5f);
    for (const Brained& b : group) EXPECT_FALSE(b.brain->shockStunned());
}

}  // namespace
}  // namespace enemy_test

namespace enemy_test {
namespace {

// A kind whose first state hands over to the next on its very first step.
class HopBrain : public Actor_EnemyAI_Base {
public:
    int counted = 0;  // steps of State_Count

    void LoseAggroReceived(Actor*) override { EnterFrozen(); }

protected:
    void EnterFirstState() override { ChangeState(State_Hop(), "State_Hop"); }
    engine::Routine State_Hop() {
        // This runs inside the ChangeState call that started State_Hop, because a state's first
        // step runs at once. When that outer call resumes it must keep State_Count as the current
        // state; putting the finished State_Hop back would leave the counter running with nothing
        // able to stop it.
        ChangeState(State_Count(), "State_Count");
        co_return;
    }
    engine::Routine State_Count() {
        for (;;) {
            ++counted;
            co_await engine::NextFrame{};
        }
    }

public:
    // Lets the test start the first state itself, as there is no player here to give the enemy
    // aggro.
    void Start() { EnterFirstState(); }
};

TEST_F(EnemyAITest, AStateThatChangesOnItsFirstStepLeavesOnlyItsSuccessorRunningAndStoppable) {
    HopBrain* brain = nullptr;
    TestEnemy hopper = MakeEnemy("Hopper", {0, kHalfHeight + 0.1f, 0},
                                 [&brain](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                                     list.push_back(brain = o.AddComponent<HopBrain>());
                                 });
    StepFrames(1);
    brain->Start();
    EXPECT_EQ(brain->stateName(), "State_Count");
    StepFrames(10);
    const int counted = brain->counted;
    // One step ran inside Start and one in each of the 10 frames, which makes at least 11.
    EXPECT_GE(counted, 11);
    hopper.enemy->LoseAggro();
    EXPECT_EQ(brain->stateName(), "State_Frozen");
    StepFrames(10);
    // The name alone would not prove the change, since a routine left behind could go on counting
    // under State_Frozen.
    EXPECT_EQ(brain->counted, counted) << "the counting state was stopped with the change";
}

}  // namespace
}  // namespace enemy_test
