/*
 * Turns the events of up to three route controllers into orders for the boss. Start subscribes the
 * same two handlers to each controller: Progress sends him on to a point, Fight sends him to the
 * spot where the leg ends. There the arrival callback opens a platform fight and his death leads
 * to MoveNextStage, which revives him and counts the fight. That counter, shared by setup and
 * defeat, picks the trigger sequences. In the _stage3 case the arrival callback starts the final
 * fight instead, and no death is listened for.
 */
#include "combat/bosses/morvane_fight_morvane_mover.h"

#include "combat/bosses/morvane_fight_final_fight_controller.h"
#include "combat/bosses/morvane_fight_trigger_controller.h"
#include "combat/damage/actor_health_and_death.h"
#include "engine/core/log.h"
#include "foundation/gameevents/game_event_manager.h"

using Corvo::Common::GameEvents::GameEventManager;

void MorvaneFight_MorvaneMover::SetMorvane(Actor_EnemyAI_Morvane* ai, Actor_HealthAndDeath* health) {
    _morvaneAi = ai;
    _morvaneHealth = health;
}

void MorvaneFight_MorvaneMover::SetControllers(MorvaneFight_TriggerController* a,
                                               MorvaneFight_TriggerController* b,
                                               MorvaneFight_TriggerController* c) {
    _phaseATriggersController = a;
    _phaseBTriggersController = b;
    _phaseCTriggersController = c;
}

void MorvaneFight_MorvaneMover::SetStartFightSequences(Triggers first, Triggers second, Triggers third) {
    _morvaneStartFight_seq_1 = std::move(first);
    _morvaneStartFight_seq_2 = std::move(second);
    _morvaneStartFight_seq_3 = std::move(third);
}

void MorvaneFight_MorvaneMover::SetBeatSequences(Triggers first, Triggers second, Triggers third) {
    _morvaneBeat_seq_1 = std::move(first);
    _morvaneBeat_seq_2 = std::move(second);
    _morvaneBeat_seq_3 = std::move(third);
}

void MorvaneFight_MorvaneMover::Start() {
    GameEventManager::ExecuteTriggerList(_start_seq);
    if (!_phaseATriggersController)
        engine::Log::Error(
            "MorvaneFight_MorvaneMover \"{}\" has no phase A controller; the boss is never sent "
            "along a route. Give it the first leg.",
            gameObject().name());
    // Phases B and C may be missing and are skipped. As all legs share these handlers,
    // _timesFought, not the controller, tells which platform fight is under way.
    for (const engine::Ref<MorvaneFight_TriggerController>& entry :
         {_phaseATriggersController, _phaseBTriggersController, _phaseCTriggersController}) {
        MorvaneFight_TriggerController* controller = entry.Get();
        if (controller == nullptr) continue;
        controller->Triggered().AddListener(this, &MorvaneFight_MorvaneMover::Progress);
        controller->FinalTrigger().AddListener(this, &MorvaneFight_MorvaneMover::Fight);
    }
}

void MorvaneFight_MorvaneMover::Progress(const engine::Vector3& target) {
    engine::Log::Message("MORVANE MOVES");
    // Raised for each route point and before the boss is looked up, so listeners hear it even when
    // there is no boss to move.
    _followEvent.Invoke();
    Actor_EnemyAI_Morvane* ai = _morvaneAi.Get();
    if (ai == nullptr) return;
    ai->SetStage(_movementStage);
    ai->MoveToPoint(target, {}, kRunSpeed);
}

void MorvaneFight_MorvaneMover::Fight(const engine::Vector3& spot, const PointList& fightPositions) {
    engine::Log::Message("FIGHT");
    Actor_EnemyAI_Morvane* ai = _morvaneAi.Get();
    if (_stage3) {
        // The callback captures the controller's ref rather than this mover, so the hand-over does
        // not depend on the mover still existing on arrival.
        engine::Ref<MorvaneFight_FinalFightController> finalFight = _finalFightController;
        if (ai)
            ai->MoveToPoint(spot,
                            {"StartFinalFight",
                             [finalFight] {
                                 if (MorvaneFight_FinalFightController* f = finalFight.Get())
                                     f->StartFinalFight();
                             }},
                            kRunSpeed);
        // Stops a repeated final trigger of phase A from ordering the hand-over a second time.
        if (MorvaneFight_TriggerController* a = _phaseATriggersController.Get())
            a->FinalTrigger().RemoveListener(this, &MorvaneFight_MorvaneMover::Fight);
        return;
    }
    _platformFightEvent.Invoke();
    engine::Ref<MorvaneFight_MorvaneMover> self(this);
    if (ai)
        ai->MoveToPoint(spot,
                        {"MorvaneCombatSetup",
                         [self, fightPositions] {
                             // The positions are captured by value because the callback runs on
                             // arrival, long after the caller's list may be gone.
                             if (MorvaneFight_MorvaneMover* m = self.Get())
                                 m->MorvaneCombatSetup(fightPositions);
                         }},
                        kPlatformSpeed);
    // Listened for from the moment he sets out, not from his arrival on the platform.
    if (Actor_HealthAndDeath* health = _morvaneHealth.Get())
        health->dieEvent().AddListener(this, &MorvaneFight_MorvaneMover::MoveNextStage);
}

void MorvaneFight_MorvaneMover::MorvaneCombatSetup(const PointList& fightPositions) {
    // The counter holds the fights already won, so the first arrival finds 0 and runs
    // _morvaneStartFight_seq_1. From the fourth fight on no sequence runs, but the zone points and
    // the fight stage are still set.
    if (_timesFought == 0) GameEventManager::ExecuteTriggerList(_morvaneStartFight_seq_1);
    if (_timesFought == 1) GameEventManager::ExecuteTriggerList(_morvaneStartFight_seq_2);
    if (_timesFought == 2) GameEventManager::ExecuteTriggerList(_morvaneStartFight_seq_3);
    Actor_EnemyAI_Morvane* ai = _morvaneAi.Get();
    if (ai == nullptr) return;
    ai->SetCombatZonePoints(fightPositions);
    ai->SetStage(_fightStage);
}

void MorvaneFight_MorvaneMover::MoveNextStage(const DamageInfo&) {
    Actor_HealthAndDeath* health = _morvaneHealth.Get();
    if (health) {
        // Fight subscribes again for each platform, so this is removed after each defeat to keep
        // one subscription per fight.
        health->dieEvent().RemoveListener(this, &MorvaneFight_MorvaneMover::MoveNextStage);
        health->Revive(1);
    }
    if (Actor_EnemyAI_Morvane* ai = _morvaneAi.Get()) ai->SetStage(_movementStage);
    if (_timesFought == 0) GameEventManager::ExecuteTriggerList(_morvaneBeat_seq_1);
    if (_timesFought == 1) GameEventManager::ExecuteTriggerList(_morvaneBeat_seq_2);
    if (_timesFought == 2) GameEventManager::ExecuteTriggerList(_morvaneBeat_seq_3);
    // Raised last, because the checks above need the number of the fight just won: at 0 only
    // _morvaneBeat_seq_1 runs, while raising it earlier would pick the second sequence.
    ++_timesFought;
}
