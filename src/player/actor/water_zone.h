#pragma once

#include "foundation/gameevents/trigger_object.h"

// A water volume: a shallow zone slows the actors inside it, a reset zone sends a player who falls
// in back to safe land. It is also the one kind of trigger-layer collider that stops the camera.
class WaterZone : public TriggerObject {
public:
    bool resetZone() const { return _resetZone; }
    void SetResetZone(bool resetZone) { _resetZone = resetZone; }
    float thiccness() const { return _thiccness; }  // speed factor inside the zone
    void SetThiccness(float thiccness) { _thiccness = thiccness; }

private:
    bool _resetZone = false;  // never counts as being in water
    float _thiccness = 0.5f;
};
