#pragma once

#include "engine/scene/component.h"

// Marks a collider as a free-running element (a pole, a beam, a wall to run along). Only its
// presence is tested.
class FreeRunElement : public engine::Component {};
