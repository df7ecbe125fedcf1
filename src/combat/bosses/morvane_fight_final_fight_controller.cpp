/*
 * Runs the last fight as a chain of event listeners. StartFinalFight waits on custom value
 * updates, CheckFightStartValue lets the fight begin once the cutscene value is 1, and
 * BeginFinalFight hooks the boss's damage and death events. From then on damage picks the stage
 * and death fires the closing triggers.
 */
#include "combat/bosses/morvane_fight_final_fight_controller.h"

#include "combat/bosses/actor_enemy_ai_morvane.h"
#include "combat/damage/actor_health_and_death.h"
#include "engine/core/log.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"

using Corvo::Common::GameEvents::GameEventManager;
using Stage = Actor_EnemyAI_Morvane::MorvaneStage;

// Call this before the fight begins, as BeginFinalFight reads both references. Without them the
// start event and triggers still fire, but no stage is set and no health listener is added.
void MorvaneFight_FinalFightController::SetMorvane(Actor_EnemyAI_Morvane* ai, Actor_HealthAndDeath* health) {
    _morvaneAi = ai;
    _morvaneHealth = health;
}

void MorvaneFight_FinalFightController::StartFinalFight() {
    engine::Log::Message("Morvane is waiting for player to enter castle");
    CustomValues::valueUpdatedEvent().AddListener(this,
                                                  &MorvaneFight_FinalFightController::CheckFightStartValue);
}

void MorvaneFight_FinalFightController::CheckFightStartValue() {
    // The update event passes no arguments, so the value is read afresh on each one; anything but
    // exactly 1 keeps waiting.
    if (CustomValues::GetCustomValue(kCastleSequenceComplete) != 1) return;
    // Unsubscribing first keeps later value updates, including those raised while the fight is
    // starting, from beginning it again.
    CustomValues::valueUpdatedEvent().RemoveListener(
        this, &MorvaneFight_FinalFightController::CheckFightStartValue);
    BeginFinalFight();
}

void MorvaneFight_FinalFightController::BeginFinalFight() {
    engine::Log::Message("MORVANEFIGHTBEGINS");
    _finalFightEvent.Invoke();
    GameEventManager::ExecuteTriggerList(_startOfFinalFightTriggers);
    if (Actor_EnemyAI_Morvane* ai = _morvaneAi.Get()) {
        // The castle points go in before the stage changes, so the new stage does not begin with
        // the old ones.
        ai->SetCombatZonePoints(finalFightPositions);
        ai->SetStage(Stage::Stage3_Fight_A);
    }
    if (Actor_HealthAndDeath* health = _morvaneHealth.Get()) {
        health->damageEvent().AddListener(this, &MorvaneFight_FinalFightController::CheckMorvaneHealthState);
        health->dieEvent().AddListener(this, &MorvaneFight_FinalFightController::MorvaneDies);
    }
}

// The stage follows current health alone, not the previous stage, so one big hit can lead from A
// straight to C. At or above the B limit no stage is set.
void MorvaneFight_FinalFightController::CheckMorvaneHealthState(const DamageInfo&) {
    const Actor_HealthAndDeath* health = _morvaneHealth.Get();
    Actor_EnemyAI_Morvane* ai = _morvaneAi.Get();
    if (health == nullptr || ai == nullptr) return;
    // The lower limit is tested first because health below it is below the B limit too. With a
    // maximum of 900, C applies under about 299.7 and B under about 599.4.
    if (health->currentHealth() < kPhaseC * health->maxHealth())
        ai->SetStage(Stage::Stage3_Fight_C);
    else if (health->currentHealth() < kPhaseB * health->maxHealth())
        ai->SetStage(Stage::Stage3_Fight_B);
    else
        engine::Log::Message("None!");
}

void MorvaneFight_FinalFightController::MorvaneDies(const DamageInfo&) {
    // Removed before the triggers run, so a repeated death event cannot fire them twice.
    if (Actor_HealthAndDeath* health = _morvaneHealth.Get())
        health->dieEvent().RemoveListener(this, &MorvaneFight_FinalFightController::MorvaneDies);
    engine::Log::Message("MorvaneDies for good");
    GameEventManager::ExecuteTriggerList(_endOfMorvaneFightTriggers);
}
