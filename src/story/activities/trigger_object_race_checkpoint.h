#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/trigger_object.h"

// One checkpoint of a simple race course: it fires only while it is the one to reach, then reports
// it and removes itself (a course runs once).
class TriggerObject_RaceCheckpoint : public TriggerObject {
public:
    bool CanTrigger(Actor* actor) override;     // the base rules, and only while active
    void TriggerAction(Actor* actor) override;  // reports being reached, then destroys its object

    void Activate();    // the one to reach: its visual shown
    void Deactivate();  // inert, its visual hidden

    bool active() const { return _active; }
    Corvo::Common::Utility::SecureEvent<>& checkpointReachedEvent() { return _checkpointReachedEvent; }

    engine::Ref<engine::GameObject> _activeObject;  // authored; may be none

private:
    bool _active = false;
    Corvo::Common::Utility::SecureEvent<> _checkpointReachedEvent;
};
