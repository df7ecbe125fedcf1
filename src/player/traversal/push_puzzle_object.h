#pragma once

#include "engine/scene/component.h"

// Marks a scene object as part of a push puzzle; it does nothing itself.
class PushPuzzleObject : public engine::Component {};
