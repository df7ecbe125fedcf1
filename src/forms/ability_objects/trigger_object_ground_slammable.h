#pragma once

#include "engine/core/object.h"
#include "forms/ability_objects/ground_slammable.h"
#include "foundation/gameevents/trigger_object.h"

// The volume above a ground-slam spot: an actor that can slam is told the spot while he is inside.
class TriggerObject_GroundSlammable : public TriggerObject {
public:
    // ---- Trigger actions --------------------------------------------------------------------------
    bool CanTrigger(Actor* actor) override;     // not once slammed, nor for an actor that cannot slam
    void TriggerAction(Actor* actor) override;  // the base action, then the actor hovers the spot
    void ResetAction(Actor* actor) override;    // the base reset, then the actor's hover is cleared

    // ---- Authoring --------------------------------------------------------------------------------
    void SetGroundSlammable(GroundSlammable* spot) { _groundSlammable = spot; }
    GroundSlammable* groundSlammable() const { return _groundSlammable.Get(); }

private:
    engine::Ref<GroundSlammable> _groundSlammable;
};
