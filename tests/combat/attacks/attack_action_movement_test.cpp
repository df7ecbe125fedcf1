#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/attacks/attack.h"
#include "combat/attacks/attack_action_disable_movement.h"
#include "combat/attacks/attack_action_move_actor.h"
#include "content/heroes/hero_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using veyran::testing::PrintTo;

// A floor from z = -18 to its edge at z = 2 (a drop to nothing beyond), and a hero on it facing +z.
class AttackMovementTest : public veyran::testing::RuntimeTest {
protected:
    void Build(const Vector3& at) {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, -8});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 20});
        veyran::content::HeroOptions options;
        options.position = at;
        options.player = false;
        options.camera = false;
        hero = veyran::content::BuildHero(options);
        StepFrames(5);
    }

    // Plays a 0.6 s attack with one step, made by `add` on a child of the attack's root.
    template <class Step>
    Step* Play(const std::function<void(Step&)>& setUp) {
        const engine::Prefab* prefab =
            engine::Assets::Create<engine::Prefab>("Swing", [&setUp](engine::GameObject& root) {
                Attack* attack = root.AddComponent<Attack>();
                attack->SetTimeMode(Attack::TimeMode::Fixed);
                attack->SetLength(0.6f);
                engine::GameObject* child = engine::GameObject::Create("Step");
                child->transform().SetParent(&root.transform(), false);
                setUp(*child->AddComponent<Step>());
            });
        engine::GameObject* object = engine::Instantiate(*prefab, hero.position());
        instance = object->GetComponent<Attack>();
        instance->PlayAttack(hero.actor);
        return object->GetComponentInChildren<Step>();
    }

    template <class Request>
    static bool Holds(const std::vector<Request*>& requests, const std::string& tag) {
        for (const Request* r : requests)
            if (r->tag() == tag) return true;
        return false;
    }
    bool HoldsStill() const {
        return Holds(hero.mover->movementGroup().movementSources(), "Attack disable") &&
               Holds(hero.mover->yawRotationGroup().rotationSources(), "Attack Disable");
    }
    bool GravityFrozen() const {
        return Holds(hero.mover->gravityFreezeGroup().gravityFreezes(), "Attack disable");
    }

    veyran::content::Hero hero;
    engine::Ref<Attack> instance;
};

struct DisableCase {
    const char* name;
    bool allowTurnAtStart;
    bool freezeGravity;
};

class DisableMovementTest : public AttackMovementTest, public ::testing::WithParamInterface<DisableCase> {};

TEST_P(DisableMovementTest, HoldsTheAttackerStillForItsWindowAndLetsGoAfter) {
    const DisableCase& c = GetParam();
    Build({0, 0, -10});
    Play<AttackAction_DisableMovement>([&c](AttackAction_DisableMovement& step) {
        step.SetRange({0, 0.3f});
        step.SetAllowTurnAtStart(c.allowTurnAtStart);
        step.SetFreezeGravity(c.freezeGravity);
    });
    EXPECT_EQ(HoldsStill(), !c.allowTurnAtStart);  // the sample at 0 lies outside when he may turn
    StepFrames(2);
    EXPECT_TRUE(HoldsStill());
    EXPECT_EQ(GravityFrozen(), c.freezeGravity);
    StepSeconds(0.4f);
    EXPECT_FALSE(HoldsStill());
    EXPECT_FALSE(GravityFrozen());
}

INSTANTIATE_TEST_SUITE_P(Cases, DisableMovementTest,
                         ::testing::Values(DisableCase{"TurnAtStart", true, false},
                                           DisableCase{"NoTurnFrozenGravity", false, true}),
                         veyran::testing::CaseName());

TEST_F(AttackMovementTest, ACancelledAttackReleasesWhatItsStepsHold) {
    Build({0, 0, -10});
    Play<AttackAction_DisableMovement>([](AttackAction_DisableMovement& step) {
        step.SetRange({0, 0.5f});
        step.SetFreezeGravity(true);
    });
    StepFrames(2);
    ASSERT_TRUE(HoldsStill());
    instance->TerminateAttack();
    EXPECT_FALSE(HoldsStill());
    EXPECT_FALSE(GravityFrozen());
}

TEST_F(AttackMovementTest, ALungeCarriesTheAttackerForwardForItsWindow) {
    Build({0, 0, -10});
    AttackAction_MoveActor* lunge = Play<AttackAction_MoveActor>([](AttackAction_MoveActor& step) {
        step.SetRange({0, 0.4f});
        step.SetZMovementAmount(5);
    });
    StepSeconds(0.2f);
    EXPECT_NE(lunge->movementSource(), nullptr);
    StepSeconds(0.6f);
    EXPECT_EQ(lunge->movementSource(), nullptr);
    EXPECT_NEAR(hero.position().z, -8, 0.3f);  // 5 m/s for about 0.4 s
    EXPECT_NEAR(hero.position().x, 0, 1e-3f);
}

TEST_F(AttackMovementTest, ALungeOverADropIsZeroedWhileGrounded) {
    Build({0, 0, 0.5f});
    AttackAction_MoveActor* lunge = Play<AttackAction_MoveActor>([](AttackAction_MoveActor& step) {
        step.SetRange({0, 0.4f});
        step.SetZMovementAmount(5);
    });
    EXPECT_TRUE(lunge->AboutToWalkOffLedge({0, 0, 1}));
    EXPECT_FALSE(lunge->AboutToWalkOffLedge({0, 0, -1}));
    StepSeconds(0.8f);
    EXPECT_NEAR(hero.position().z, 0.5f, 0.05f);
    EXPECT_TRUE(hero.mover->IsGrounded());
}

}  // namespace
