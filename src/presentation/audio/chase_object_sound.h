#pragma once

#include "engine/scene/component.h"

// Placed on chase objects by designers for a sound that was never written: it does nothing.
class ChaseObject_Sound : public engine::Component {};
