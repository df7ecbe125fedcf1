#pragma once

#include "foundation/gameevents/trigger_object.h"

// A marker volume where the ground is a slide: it does nothing itself; whoever slides listens to its
// enter and leave events.
class TriggerObject_SlideZone : public TriggerObject {};
