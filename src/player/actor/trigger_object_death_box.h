#pragma once

#include "foundation/gameevents/trigger_object.h"

// A volume that kills the run of whoever falls into it: checkpoint sets listen to the enter events of
// the death boxes among their children and respawn every player at their current checkpoint. It has
// no behaviour of its own.
class TriggerObject_DeathBox : public TriggerObject {};
