#pragma once

#include "engine/scene/component.h"

// The base of the things a CollisionChecker reacts to. Each checker that finds one in its box calls
// Trigger once, for the checker's life; subclasses react there.
class Collision_TriggerObject : public engine::Component {
public:
    virtual void Trigger() {}
};
