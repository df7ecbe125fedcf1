#pragma once

#include "foundation/gameevents/trigger_object.h"

// A water volume: a shallow zone slows the actors inside it, a reset zone sends a player who falls
// in back to safe land. Enemies that enter either kind are removed. It is also the one kind of
// trigger-layer collider that stops the camera.
class WaterZone : public TriggerObject {
public:
    // ---- Trigger actions --------------------------------------------------------------------------
    // Registers a shallow zone with the actor's water behaviour, or starts its fall reset for a reset
    // zone (unless one runs); then destroys the actor's object when it is an enemy.
    void TriggerAction(Actor* actor) override;
    void ResetAction(Actor* actor) override;  // a shallow zone leaves the actor's list

    // ---- Settings ---------------------------------------------------------------------------------
    bool resetZone() const { return _resetZone; }
    void SetResetZone(bool resetZone) { _resetZone = resetZone; }
    float thiccness() const { return _thiccness; }  // speed factor inside the zone
    void SetThiccness(float thiccness) { _thiccness = thiccness; }

private:
    bool _resetZone = false;  // never counts as being in water
    float _thiccness = 0.5f;
};
