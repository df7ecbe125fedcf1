/*
 * Lets a trigger volume fire only between Activate and Deactivate, then raises its reached event
 * and destroys its object.
 */
#include "story/activities/trigger_object_race_checkpoint.h"

#include "engine/runtime/runtime.h"

bool TriggerObject_RaceCheckpoint::CanTrigger(Actor* actor) {
    return _active && TriggerObject::CanTrigger(actor);
}

void TriggerObject_RaceCheckpoint::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    _checkpointReachedEvent.Invoke();
    engine::Destroy(&gameObject());
}

void TriggerObject_RaceCheckpoint::Activate() {
    _active = true;
    // The visual may be unset or already destroyed; the flag alone decides whether the checkpoint
    // can fire.
    if (engine::GameObject* visual = _activeObject.Get()) visual->SetActive(true);
}

void TriggerObject_RaceCheckpoint::Deactivate() {
    _active = false;
    if (engine::GameObject* visual = _activeObject.Get()) visual->SetActive(false);
}
