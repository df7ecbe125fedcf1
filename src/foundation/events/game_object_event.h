#pragma once

#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"

// One scene object, such as the object an attack or an effect has just instantiated. May be null.
class GameObjectEvent : public Corvo::Common::Utility::SecureEvent<engine::GameObject*> {
public:
    GameObjectEvent() = default;
};
