/*
 * Alternates between approaching, a one-frame pause and a strike, on top of the simple enemy AI.
 * Starting up enters the approach first and sets the health afterwards. From then on the pause
 * starts the strike, and the strike returns to the approach once its attack runner has gone quiet.
 */
#include "combat/bosses/actor_enemy_ai_miniboss.h"

#include "combat/attacks/actor_attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/utility/extension_functions.h"
#include "foundation/utility/extra_math.h"

// Each beaten miniboss adds 62.5 to the maximum: one gives 137.5, three give 262.5.
float Actor_EnemyAI_Miniboss::MaxHealthFor(int defeated) {
    return Corvo::Common::Utility::ExtraMath::Map(static_cast<float>(defeated), 0, 2, kHealthAtNone,
                                                  kHealthAtTwo);
}

void Actor_EnemyAI_Miniboss::InitializeBehaviour(Actor* newActor) {
    Actor_EnemyAI_Simple::InitializeBehaviour(newActor);
    EnterApproaching();
    if (Actor_HealthAndDeath* ownHealth = health()) {
        // The new maximum must be in place before the revive, since Revive(1) fills him up to
        // whatever maximum holds at that moment.
        ownHealth->SetMaxHealth(MaxHealthFor(CustomValues::GetCustomValue(kDefeatedValue)));
        ownHealth->Revive(1);
    }
}

void Actor_EnemyAI_Miniboss::DamageReceived(const DamageInfo& damageInfo) {
    RecordDamage(damageInfo);
}

engine::Routine Actor_EnemyAI_Miniboss::State_Chilling() {
    co_await engine::NextFrame{};
    EnterAttacking();
}

engine::Routine Actor_EnemyAI_Miniboss::State_Attacking() {
    StopMoving();
    const engine::Prefab* strike = nullptr;
    if (!_attackPrefabs.empty())
        strike = Corvo::Common::Utility::ExtensionFunctions::Random(_attackPrefabs).Get();
    else
        _noAttacks.Error(
            "Actor_EnemyAI_Miniboss on \"{}\" has no attack templates; it never strikes. Give it at "
            "least one.",
            gameObject().name());
    if (strike) StartAttackWith(strike, "Actor_EnemyAI_Miniboss");
    SetSpeedType(SpeedType::Idle);
    // The runner is first asked two frames later, so a strike that needs a moment to begin is not
    // taken for one already over.
    co_await engine::WaitFrames{2};
    while (attackRunner() && attackRunner()->attacking()) co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    EnterApproaching();
}
