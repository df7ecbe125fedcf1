/*
 * Puts together a complete boss for combat tests out of his real components. MakeBoss hands a
 * builder to the platform character helper; the builder adds the components, gives six fight
 * stages a swing each and keeps the pointers in a TestBoss. A test then steps the world it
 * inherits and reads the boss back through that struct. Swing makes the attack templates and
 * Points the fight positions.
 */
#pragma once

// The final boss on his own mover over a floor, with his brain, health, attack runner and
// animation driver, and players from the enemy world. His attack templates are short fixed-length
// swings, one list per fight stage.

#include <string>
#include <vector>

#include "combat/attacks/attack.h"
#include "combat/bosses/actor_attack_morvane.h"
#include "combat/bosses/actor_enemy_ai_morvane.h"
#include "combat/bosses/actor_health_and_death_morvane.h"
#include "combat/bosses/actor_movement_morvane.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/enemy_world.h"
#include "engine/animation/animator.h"
#include "engine/scene/prefab.h"
#include "presentation/animation/actor_animation_morvane.h"

namespace boss_test {

using engine::Vector3;
using Stage = Actor_EnemyAI_Morvane::MorvaneStage;

// A bundle of plain pointers that frees nothing, so they are good only while the boss's object
// lives. They stay null until MakeBoss has filled them.
struct TestBoss {
    movement_test::PlatformCharacter<Actor_Movement_Morvane> body;
    Actor_Enemy* enemy = nullptr;
    Actor_HealthAndDeath_Morvane* health = nullptr;
    Actor_Attack_Morvane* attack = nullptr;
    Actor_EnemyAI_Morvane* ai = nullptr;
    Actor_Animation_Morvane* animation = nullptr;
    engine::Animator* animator = nullptr;

    Actor* actor() const { return body.actor; }
    Vector3 position() const { return body.position(); }
    const std::string& state() const { return ai->stateName(); }
};

class BossWorld : public enemy_test::EnemyWorld {
protected:
    static constexpr float kRunSpeed = 6;
    static constexpr float kSwingSeconds = 0.8f;

    // The length is captured by value, so the builder does not depend on this call still being on
    // the stack when it runs.
    const engine::Prefab* Swing(const std::string& name, float seconds = kSwingSeconds) {
        return engine::Assets::Create<engine::Prefab>(name, [seconds](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(seconds);
        });
    }

    // Every fight stage gets one swing of its own; `extra` adds behaviours after his own.
    TestBoss MakeBoss(const std::string& name, const Vector3& centre, const Extra& extra = {}) {
        TestBoss b;
        // The builder writes through b by reference, and the result is assigned to b.body alone,
        // which leaves the other pointers untouched.
        b.body = MakePlatformCharacter<Actor_Movement_Morvane>(
            name, centre, [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                list.push_back(b.enemy = o.AddComponent<Actor_Enemy>());
                list.push_back(b.health = o.AddComponent<Actor_HealthAndDeath_Morvane>());
                list.push_back(b.attack = o.AddComponent<Actor_Attack_Morvane>());
                list.push_back(b.ai = o.AddComponent<Actor_EnemyAI_Morvane>());
                b.ai->SetRunSpeed(kRunSpeed);
                // The stage name goes into the template name, so that the swings of one boss can
                // be told apart.
                for (Stage stage : {Stage::Stage0_Debug, Stage::Stage1_Fight, Stage::Stage2_Fight,
                                    Stage::Stage3_Fight_A, Stage::Stage3_Fight_B, Stage::Stage3_Fight_C})
                    b.ai->SetAttacks(stage,
                                     {Swing(name + " swing " + Actor_EnemyAI_Morvane::StageName(stage))});
                // The animator stays out of the list, which holds actor behaviours, and must exist
                // before the animation driver is given it.
                b.animator = o.AddComponent<engine::Animator>();
                list.push_back(b.animation = o.AddComponent<Actor_Animation_Morvane>());
                b.animation->SetAnimator(b.animator);
                if (extra) extra(o, list);
            });
        return b;
    }

    // Fight positions as bare objects at the given points.
    Actor_EnemyAI_Morvane::PointList Points(const std::vector<Vector3>& at) {
        // The points keep the order of the input, and an empty input gives an empty list.
        Actor_EnemyAI_Morvane::PointList points;
        for (const Vector3& p : at) {
            engine::GameObject* o = engine::GameObject::Create("Fight position");
            o->transform().SetPosition(p);
            points.emplace_back(o);
        }
        return points;
    }
};

}  // namespace boss_test
