#pragma once

#include "engine/core/object.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"
#include "progression/economy/stat_orb_data.h"
#include "progression/economy/trigger_object_collectable.h"

// A stat orb in the world: taken like any collectable, then, half a game second later, the orb is
// gained (Stats), which owes its point and opens the stat-choice popup. It is gone for good once its
// own id or its data's id is recorded, so an orb needs no id of its own.
class TriggerObject_StatOrb : public TriggerObject_Collectable {
public:
    void TriggerAction(Actor* actor) override;  // the collectable's action, then the gain event

    StatOrbData* statOrbData() const { return _statOrbData.Get(); }
    void SetStatOrbData(StatOrbData* data) { _statOrbData = data; }

protected:
    bool IsTaken() const override;

private:
    engine::Ref<StatOrbData> _statOrbData;
};

// A volume that opens the stat-choice popup without an orb: no orb is recorded and the powerup
// region stays as it is.
class Powerup : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;  // the base action, the popup trigger, then it goes

    void SetPopupTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _popupTrigger = std::move(trigger);
    }

private:
    Corvo::Common::GameEvents::GameEventTrigger _popupTrigger;
};
