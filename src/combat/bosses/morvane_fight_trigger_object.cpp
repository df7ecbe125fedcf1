/*
 * Announces a route point to its listeners by passing the point itself, and works out where it
 * leads when asked.
 */
#include "combat/bosses/morvane_fight_trigger_object.h"

#include "engine/core/log.h"

void MorvaneFight_TriggerObject::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    _triggered.Invoke(this);
}

// Leaves out the base trigger's action.
void MorvaneFight_TriggerObject::RaiseTriggered() {
    _triggered.Invoke(this);
}

// Reads the target's position at the moment of the call, so a target that has moved counts where
// it stands now.
engine::Vector3 MorvaneFight_TriggerObject::GetNextTarget() const {
    if (const engine::GameObject* target = _targetGo.Get()) return target->transform().position();
    engine::Log::Error(
        "MorvaneFight_TriggerObject \"{}\" has no target; the boss is sent to the point itself. "
        "Give it the object he runs to.",
        gameObject().name());
    return transform().position();
}
