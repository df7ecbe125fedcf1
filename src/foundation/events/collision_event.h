#pragma once

#include "engine/physics/collision.h"
#include "foundation/events/secure_event.h"

// One collision record of the physics step, handed to listeners as a const reference: the record and
// the pointers in it are valid during the call only, so a listener copies what it keeps.
class CollisionEvent : public Corvo::Common::Utility::SecureEvent<engine::Collision> {
public:
    CollisionEvent() = default;
};
