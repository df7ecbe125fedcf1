#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

class CollisionChecker;

// Fires the end-of-puzzle events when its collision checker reports something new in its box:
// every trigger at once, each after its own delay (not one after the other).
class PushPuzzleFinisher : public engine::Component {
public:
    void SetCollisionChecker(CollisionChecker* checker);
    void SetEvents(Corvo::Common::GameEvents::GameEventTriggerList events) { _events = std::move(events); }

    void EndPuzzle();

private:
    void Start() override;

    engine::Ref<CollisionChecker> _collisionChecker;  // authored
    Corvo::Common::GameEvents::GameEventTriggerList _events;
};
