/*
 * Holds a trigger volume shut until it is made active and keeps its visuals in step with that
 * flag. Activate, Preview and Deactivate set the flag and visuals together, while PointAt handles
 * the arrow separately. Once triggered, it raises its event, fires its own triggers and destroys
 * its object.
 */
#include "story/activities/trigger_object_event_race_checkpoint.h"

#include <glm/geometric.hpp>

#include "engine/runtime/runtime.h"
#include "engine/scene/transform.h"

bool TriggerObject_EventRaceCheckpoint::CanTrigger(Actor* actor) {
    return _active && TriggerObject::CanTrigger(actor);
}

void TriggerObject_EventRaceCheckpoint::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    _checkpointReachedEvent.Invoke();
    for (const Corvo::Common::GameEvents::GameEventTrigger& trigger : _completedEvents) trigger.Trigger(true);
    // Last, because the event and the trigger list used above belong to this component.
    engine::Destroy(&gameObject());
}

void TriggerObject_EventRaceCheckpoint::Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* live = object.Get()) live->SetActive(shown);
}

void TriggerObject_EventRaceCheckpoint::Activate() {
    _active = true;
    Show(_activeObject, true);
    Show(_previewObject, false);
}

void TriggerObject_EventRaceCheckpoint::Deactivate() {
    _active = false;
    Show(_activeObject, false);
    Show(_previewObject, false);
    Show(_pointerObject, false);
}

void TriggerObject_EventRaceCheckpoint::Preview() {
    _active = false;
    Show(_activeObject, false);
    Show(_pointerObject, false);
    Show(_previewObject, true);
}

void TriggerObject_EventRaceCheckpoint::PointAt(const engine::Vector3& target) {
    engine::GameObject* pointer = _pointerObject.Get();
    if (!pointer) return;
    const engine::Vector3 direction = target - pointer->transform().position();
    // 1e-8 is a squared length, so a target within 0.0001 units gives no usable direction; the
    // arrow then keeps its rotation but still shows.
    if (glm::dot(direction, direction) > 1e-8f)
        pointer->transform().SetRotation(engine::math::LookRotation(glm::normalize(direction)));
    pointer->SetActive(true);
}
