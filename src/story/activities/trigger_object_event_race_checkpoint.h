#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"

// One checkpoint of a race course with events: besides its active visual it can show a preview (it
// is the one after the next) and an arrow toward the checkpoint that follows it. It fires only while
// active: it reports being reached, runs its own triggers and removes itself.
class TriggerObject_EventRaceCheckpoint : public TriggerObject {
public:
    bool CanTrigger(Actor* actor) override;
    void TriggerAction(Actor* actor) override;

    void Activate();                              // active; active visual shown, preview hidden
    void Deactivate();                            // inert; every visual hidden
    void Preview();                               // inert; only the preview shown
    void PointAt(const engine::Vector3& target);  // the arrow, when it has one, faces the target and shows

    bool active() const { return _active; }
    Corvo::Common::Utility::SecureEvent<>& checkpointReachedEvent() { return _checkpointReachedEvent; }

    // ---- Authoring --------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> _activeObject;
    engine::Ref<engine::GameObject> _previewObject;
    engine::Ref<engine::GameObject> _pointerObject;                    // optional
    Corvo::Common::GameEvents::GameEventTriggerList _completedEvents;  // each with its own delay

private:
    static void Show(const engine::Ref<engine::GameObject>& object, bool shown);

    bool _active = false;
    Corvo::Common::Utility::SecureEvent<> _checkpointReachedEvent;
};
