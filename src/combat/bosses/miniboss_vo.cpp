/*
 * Turns a boss's five attack events into one-shot sounds. Start subscribes one handler per event,
 * each handler passes its own path and chance to PlayEventOneShot, and OnDisable removes the same
 * five.
 */
#include "combat/bosses/miniboss_vo.h"

#include "combat/bosses/miniboss.h"
#include "combat/enemies/actor_enemy_vo.h"
#include "engine/audio/audio.h"
#include "engine/scene/transform.h"

bool Miniboss_VO::ProbabilityCheck(float probability) {
    return Actor_Enemy_VO::ProbabilityCheck(probability);
}

void Miniboss_VO::PlayEventOneShot(std::string_view path, float probability) {
    // The path is tested first, so a sound left unset costs no roll.
    if (path.empty() || !ProbabilityCheck(probability)) return;
    engine::Audio::PlayOneShot(path, transform().position());
}

void Miniboss_VO::Start() {
    Miniboss* boss = _miniboss.Get();
    if (!boss) return;
    boss->startPunchWindupEvent().AddListener(this, &Miniboss_VO::StartWindupAttackReceived);
    boss->startPunchAttackEvent().AddListener(this, &Miniboss_VO::StartPunchAttackReceived);
    boss->startRainAttackEvent().AddListener(this, &Miniboss_VO::StartRainAttackReceived);
    boss->startRoarAttackEvent().AddListener(this, &Miniboss_VO::StartRoarAttackReceived);
    boss->startRoarWindupEvent().AddListener(this, &Miniboss_VO::StartRoarWindupReceived);
}

void Miniboss_VO::OnDisable() {
    // The boss is looked up again because it may be gone by now; its events are its own members,
    // so then there is nothing left to unsubscribe from.
    Miniboss* boss = _miniboss.Get();
    if (!boss) return;
    // These pairs mirror the ones in Start; an event added there needs its removal here.
    boss->startPunchWindupEvent().RemoveListener(this, &Miniboss_VO::StartWindupAttackReceived);
    boss->startPunchAttackEvent().RemoveListener(this, &Miniboss_VO::StartPunchAttackReceived);
    boss->startRainAttackEvent().RemoveListener(this, &Miniboss_VO::StartRainAttackReceived);
    boss->startRoarAttackEvent().RemoveListener(this, &Miniboss_VO::StartRoarAttackReceived);
    boss->startRoarWindupEvent().RemoveListener(this, &Miniboss_VO::StartRoarWindupReceived);
}
