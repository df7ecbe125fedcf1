#pragma once

#include <vector>

#include "combat/enemies/actor_enemy_ai_simple.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {
class Prefab;
}

// The brain of the human-size miniboss. It fights like the ordinary melee enemy but never flinches:
// hits are only noted, so no attack or move of its own is cut short. It strikes one frame after it
// notices a player, wherever he stands, with a template picked at random from its own list, and
// walks up to him again once the strike has played out. It grows tougher with every miniboss the
// player has already beaten (the custom value "MinibossesDefeated").
class Actor_EnemyAI_Miniboss : public Actor_EnemyAI_Simple {
public:
    static constexpr const char* kDefeatedValue = "MinibossesDefeated";
    // Maximum health at 0 and 2 minibosses beaten, extended in a straight line past both.
    static constexpr float kHealthAtNone = 75;
    static constexpr float kHealthAtTwo = 200;

    // The maximum health for `defeated` minibosses beaten.
    static float MaxHealthFor(int defeated);

    // ---- Behaviour calls --------------------------------------------------------------------------
    // The simple AI's start, then straight to the approach; a health is set to MaxHealthFor the
    // beaten count and revived full.
    void InitializeBehaviour(Actor* newActor) override;

    // ---- Listeners --------------------------------------------------------------------------------
    void DamageReceived(const DamageInfo& damageInfo) override;  // noted, nothing more

    // ---- Authoring --------------------------------------------------------------------------------
    // The strikes it picks from; empty is reported once, and it then approaches without striking.
    std::vector<engine::Ref<engine::Prefab>> _attackPrefabs;

protected:
    engine::Routine State_Chilling() override;   // one frame, then the attack
    engine::Routine State_Attacking() override;  // a random strike, played out, then the approach

private:
    engine::LogOnce _noAttacks;
};
