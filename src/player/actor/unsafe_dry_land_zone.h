#pragma once

#include "foundation/gameevents/trigger_object.h"

// Dry ground that never counts as safe (a narrow ledge over water, a moving roof): an actor inside
// it is not on safe ground, so nothing remembers its position there as a place to come back to.
class UnsafeDryLandZone : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;  // registers with the actor's safe-ground test
    void ResetAction(Actor* actor) override;    // the actor left: unregisters
};
