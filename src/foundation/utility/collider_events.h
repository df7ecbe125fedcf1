#pragma once

#include "engine/scene/component.h"
#include "foundation/events/collision_event.h"

// Hands the physics step's collision notifications of its scene object to other code as three
// typed events: begins, continues (once per physics step while the bodies touch) and ends.
class ColliderEvents : public engine::Component {
public:
    CollisionEvent& collisionEnterEvent() { return _collisionEnterEvent; }
    CollisionEvent& collisionStayEvent() { return _collisionStayEvent; }
    CollisionEvent& collisionExitEvent() { return _collisionExitEvent; }

    void OnCollisionEnter(const engine::Collision& collision) override {
        _collisionEnterEvent.Invoke(collision);
    }
    void OnCollisionStay(const engine::Collision& collision) override {
        _collisionStayEvent.Invoke(collision);
    }
    void OnCollisionExit(const engine::Collision& collision) override {
        _collisionExitEvent.Invoke(collision);
    }

private:
    CollisionEvent _collisionEnterEvent;
    CollisionEvent _collisionStayEvent;
    CollisionEvent _collisionExitEvent;
};
