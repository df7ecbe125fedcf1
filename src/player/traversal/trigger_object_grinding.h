#pragma once

#include "foundation/gameevents/trigger_object_multiple_game_events.h"

// A volume on a rail that fires only for riders: an actor that can grind sets it off only while it
// grinds. Actors without a rail grind set it off as any volume's.
class TriggerObject_Grinding : public TriggerObject_MultipleGameEvents {
public:
    bool CanTrigger(Actor* actor) override;  // false for a rail grind that is not grinding; else the base's
};
