#pragma once

#include "foundation/gameevents/trigger_object.h"

// A volume that marks the actors inside it as indoors (their Actor_Indoors); actors without that
// behaviour are ignored.
class TriggerObject_IndoorVolume : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;  // adds this volume to the actor's indoor volumes
    void ResetAction(Actor* actor) override;    // removes it from the set of the actor that left
};
