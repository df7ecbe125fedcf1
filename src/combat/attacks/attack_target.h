#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"

class Actor;

// Marks what the lock-on may pick. Every player carries one on his actor object, valid only while
// the players may hurt each other.
class AttackTarget : public engine::Component {
public:
    bool valid() const { return _valid; }
    void SetValid(bool valid) { _valid = valid; }
    float radius() const { return _radius; }  // metres: the body radius lunges stop at
    Actor* actor() const;                     // may be none

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRadius(float radius) { _radius = radius; }
    void SetActor(Actor* actor);

private:
    void Start() override { _valid = true; }

    float _radius = 0.5f;
    engine::Ref<Actor> _actor;
    bool _valid = false;  // true from the start of the component on
};
