#pragma once

// Players and enemies on the simple mover over a floor: a player carries Actor_Player, a health and
// a conversation state; an enemy its Actor_Enemy, a health and an attack runner, and whatever brain
// the test adds.

#include <functional>
#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/actor_enemy_ai_base.h"
#include "player/actor/actor_player.h"
#include "player/movement/platform_mover_world.h"
#include "story/conversations/actor_conversation.h"

namespace enemy_test {

using engine::Vector3;

struct TestPlayer {
    movement_test::PlatformCharacter<Actor_MovementSimple> body;
    Actor_Player* player = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Conversation* conversation = nullptr;

    Actor* actor() const { return body.actor; }
    void MoveTo(const Vector3& position) const { body.object->transform().SetPosition(position); }
};

template <class Mover>
struct TestEnemyOn {
    movement_test::PlatformCharacter<Mover> body;
    Actor_Enemy* enemy = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Attack* attack = nullptr;

    Actor* actor() const { return body.actor; }
    Vector3 position() const { return body.position(); }
};
using TestEnemy = TestEnemyOn<Actor_MovementSimple>;
using TestHoverEnemy = TestEnemyOn<Actor_MovementHover>;

class EnemyWorld : public movement_test::PlatformMoverWorld {
protected:
    using Extra = movement_test::PlatformMoverWorld::Extra;

    TestPlayer MakePlayer(const std::string& name, const Vector3& centre) {
        TestPlayer p;
        p.body = MakePlatformCharacter<Actor_MovementSimple>(
            name, centre, [&p](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                list.insert(list.begin(), p.player = o.AddComponent<Actor_Player>());
                list.push_back(p.health = o.AddComponent<Actor_HealthAndDeath>());
                list.push_back(p.conversation = o.AddComponent<Actor_Conversation>());
            });
        return p;
    }

    // `brain` adds behaviours after the enemy's own (an AI kind). `Mover` is the simple or the hover
    // mover.
    template <class Mover = Actor_MovementSimple>
    TestEnemyOn<Mover> MakeEnemy(const std::string& name, const Vector3& centre, const Extra& brain = {},
                                 bool withHealth = true, bool withAttackRunner = true) {
        TestEnemyOn<Mover> e;
        e.body = MakePlatformCharacter<Mover>(
            name, centre, [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                list.push_back(e.enemy = o.AddComponent<Actor_Enemy>());
                if (withHealth) list.push_back(e.health = o.AddComponent<Actor_HealthAndDeath>());
                if (withAttackRunner) list.push_back(e.attack = o.AddComponent<Actor_Attack>());
                if (brain) brain(o, list);
            });
        return e;
    }

    // Steps until `brain` runs the state `name` or `seconds` have passed; whether it got there.
    bool StepUntilState(const Actor_EnemyAI_Base& brain, const std::string& name, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (brain.stateName() == name) return true;
            StepFrames(1);
        }
        return brain.stateName() == name;
    }

    // Steps `frames` frames; the states `brain` ran, in order, each once per spell.
    std::vector<std::string> StatesOver(const Actor_EnemyAI_Base& brain, int frames) {
        std::vector<std::string> order{brain.stateName()};
        for (int frame = 0; frame < frames; ++frame) {
            StepFrames(1);
            if (order.back() != brain.stateName()) order.push_back(brain.stateName());
        }
        return order;
    }

    static DamageInfo HitFrom(Actor* source, float amount = 1, const Vector3& force = {0, 0, 0}) {
        DamageInfo hit;
        hit.source = source;
        hit.amount = amount;
        hit.force = force;
        return hit;
    }
};

}  // namespace enemy_test
