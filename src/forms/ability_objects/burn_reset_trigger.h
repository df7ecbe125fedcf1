#pragma once

#include "engine/scene/component.h"

// A marker placed in scenes beside flammables; it has no settings and does nothing when it starts
// or per frame.
class BurnResetTrigger : public engine::Component {};
