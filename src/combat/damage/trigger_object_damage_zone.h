#pragma once

#include "combat/damage/damage_team.h"
#include "foundation/gameevents/trigger_object.h"

// A volume that hurts the actors who enter it, once, or also at an interval while they stay. The
// blow goes straight to the actor's health: no hitbox, no front shield and no team rule (the zone
// hurts its own side too); a player's Health stat still softens it.
//
// The interval's timer belongs to the zone, not to each actor: each tick goes to the first actor
// found inside once it has run out, and every entry starts it over.
class TriggerObject_DamageZone : public TriggerObject {
public:
    static constexpr float kTimerEpsilon = 0.01f;  // seconds

    void UpdateInTrigger(Actor* actor) override;
    void TriggerAction(Actor* actor) override;
    void ResetAction(Actor* actor) override { TriggerObject::ResetAction(actor); }

    float timer() const { return _timer; }  // seconds to the next tick

    // ---- Authoring --------------------------------------------------------------------------------
    float _damage = 1;
    bool _isDamageOverTime = false;
    float _damageOverTimeInterval = 1;  // seconds
    DamageTeam _damageTeam = DamageTeam::Neutral;

protected:
    void Update() override;

private:
    void DamageActor(Actor* actor) const;

    float _timer = 0;
};
