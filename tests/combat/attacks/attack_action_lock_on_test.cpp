#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/attacks/actor_targeting.h"
#include "combat/attacks/attack.h"
#include "combat/attacks/attack_action_move_actor.h"
#include "combat/attacks/attack_action_projectile.h"
#include "combat/attacks/attack_action_rotate_actor.h"
#include "combat/attacks/attack_action_target.h"
#include "combat/attacks/attack_target.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/actor_enemy_ai_base.h"
#include "combat/enemies/enemy_world.h"
#include "content/heroes/hero_builder.h"
#include "engine/core/random.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/movement/character_world.h"
#include "support/printers.h"

namespace {

using engine::Vector3;

// Plays a 1 s attack with one step on a child of its root, set up by the caller, for `actor`.
template <class Step>
Step* PlayStep(Actor* actor, const std::function<void(Step&)>& setUp,
               engine::Ref<Attack>* instance = nullptr) {
    const engine::Prefab* prefab =
        engine::Assets::Create<engine::Prefab>("Swing", [&setUp](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(1);
            engine::GameObject* child = engine::GameObject::Create("Step");
            child->transform().SetParent(&root.transform(), false);
            setUp(*child->AddComponent<Step>());
        });
    engine::GameObject* object = engine::Instantiate(*prefab, actor->transform().position());
    Attack* attack = object->GetComponent<Attack>();
    if (instance) *instance = attack;
    attack->PlayAttack(actor);
    return object->GetComponentInChildren<Step>();
}

// A grounded hero facing +z with a lock-on (radius 8 m) and a player behaviour; targets are spheres
// on "Actor" with an AttackTarget of radius 0.5 m and an enemy actor.
class LockOnStepTest : public movement_test::CharacterWorld {
protected:
    void SetUp() override {
        Floor();
        hero =
            MakeCharacter({0, 0, -10}, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
                targeting = object.AddComponent<Actor_Targeting>();
                targeting->SetTargetRadius(8);
                list.insert(list.end(), {object.AddComponent<Actor_Player>(), targeting});
            });
        StepSeconds(0.5f);
    }

    AttackTarget* MakeTarget(const char* name, const Vector3& at, float radius = 0.5f) {
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer("Actor"));
        object->transform().SetPosition(at);
        object->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
        AttackTarget* target = object->AddComponent<AttackTarget>();
        target->SetRadius(radius);
        Actor* actor = object->AddComponent<Actor>();
        actor->SetActorBehaviours({object->AddComponent<Actor_Enemy>()});
        target->SetActor(actor);
        return target;
    }

    movement_test::Character hero;
    Actor_Targeting* targeting = nullptr;
};

TEST_F(LockOnStepTest, ATargetStepLocksOnForItsWindowAndLetsGoAfter) {
    AttackTarget* ahead = MakeTarget("Ahead", {0, 1, -6});
    StepFrames(1);
    PlayStep<AttackAction_Target>(hero.actor, [](AttackAction_Target& s) { s.SetRange({0, 0.3f}); });
    EXPECT_EQ(targeting->currentTarget(), ahead);
    StepSeconds(0.5f);
    EXPECT_EQ(targeting->currentTarget(), nullptr);
    EXPECT_EQ(targeting->mostRecentTarget(), ahead);  // remembered for the next swing
}

TEST_F(LockOnStepTest, ALungeAtALockOnTargetStopsAtItsEdge) {
    MakeTarget("Ahead", {0, 1, -7}, 2);  // its edge 1 m short of the body it is blocked by
    StepFrames(1);
    ASSERT_NE(targeting->FindAttackTarget(), nullptr);
    AttackAction_MoveActor* lunge =
        PlayStep<AttackAction_MoveActor>(hero.actor, [](AttackAction_MoveActor& s) {
            s.SetRange({0, 0.8f});
            s.SetZMovementAmount(5);  // 4 m of lunge for a target edge 1 m away
        });
    StepSeconds(1);
    EXPECT_EQ(lunge->movementSource(), nullptr);
    // It stops within 0.1 m (plus a frame's step) short of the target's edge at z = -9.
    EXPECT_GT(hero.position().z, -9.0f - 0.15f);
    EXPECT_LT(hero.position().z, -9.0f + 0.1f);
}

TEST_F(LockOnStepTest, APlayersProjectileStepTakesTheLockOnTargetOverTheBestEnemyAhead) {
    MakeTarget("Straight Ahead", {0, 1, -5});
    AttackTarget* aside = MakeTarget("Aside", {-5, 1, -8});
    StepFrames(1);
    const auto* step = PlayStep<AttackAction_Projectile>(
        hero.actor, [](AttackAction_Projectile& s) { s.SetEventTime(0.5f); });
    EXPECT_EQ(step->target()->gameObject().name(), "Straight Ahead");  // no lock-on: the best ahead
    targeting->StopTargeting();
    StepSeconds(1.5f);                                     // forgets the lock-on memory
    hero.object->transform().SetEulerAngles({0, -70, 0});  // facing the one aside, for the search
    ASSERT_EQ(targeting->FindAttackTarget(), aside);
    hero.object->transform().SetEulerAngles({0, 0, 0});
    step = PlayStep<AttackAction_Projectile>(hero.actor,
                                             [](AttackAction_Projectile& s) { s.SetEventTime(0.5f); });
    EXPECT_EQ(step->target(), aside->actor());
}

// ---- the spin -------------------------------------------------------------------------------------

class SpinStepTest : public enemy_test::EnemyWorld {};

TEST_F(SpinStepTest, ASpinTurnsAnEnemysWantedYawOverItsWindowEitherWay) {
    Floor();
    Actor_EnemyAI_Base* brain = nullptr;
    enemy_test::TestEnemy spinner =
        MakeEnemy("Spinner", {0, 1, 0}, [&brain](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            list.push_back(brain = o.AddComponent<Actor_EnemyAI_Base>());
        });
    StepFrames(2);
    // Two seeds whose first draw falls on either side of one half.
    for (const bool reversed : {false, true}) {
        uint32_t seed = 1;
        for (;; ++seed) {
            engine::Random::Seed(seed);
            if ((engine::Random::Value() < 0.5f) == reversed) break;
        }
        engine::Random::Seed(seed);
        const float before = brain->targetRotation();
        const auto* spin =
            PlayStep<AttackAction_RotateActor>(spinner.actor(), [](AttackAction_RotateActor& s) {
                s.SetRange({0, 0.5f});
                s.SetRotationSpeed(90);
                s.SetRandomizeDirection(true);
            });
        EXPECT_EQ(spin->directionMultiplier(), reversed ? -1 : 1);
        StepSeconds(1);
        EXPECT_NEAR(brain->targetRotation() - before, reversed ? -45 : 45, 2.5f) << reversed;
    }
}

}  // namespace
