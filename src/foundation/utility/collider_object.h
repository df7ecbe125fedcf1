#pragma once

#include "engine/scene/component.h"

// Marks a scene object as a collider prop for whoever looks for one; it does nothing itself.
class Collider_Object : public engine::Component {};
