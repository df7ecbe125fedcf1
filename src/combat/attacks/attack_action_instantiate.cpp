/*
 * Turns the step's trigger into a new object: the base trigger runs first, then Spawn, and
 * listeners hear of the result only when something was made.
 */
#include "combat/attacks/attack_action_instantiate.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

void AttackAction_Instantiate::TriggerEvent() {
    AttackAction_Event::TriggerEvent();
    if (engine::GameObject* spawned = Spawn()) _instantiateEvent.Invoke(spawned);
}

engine::GameObject* AttackAction_Instantiate::Spawn() {
    const engine::Prefab* prefab = _template.Get();
    if (!prefab) {
        engine::Log::Error(
            "{} on \"{}\" has no template to make; the step makes nothing. Give it a template.",
            "AttackAction_Instantiate", gameObject().name());
        return nullptr;
    }
    // Both calls use the step's own position and rotation; the flag only decides whether this
    // transform becomes the parent.
    if (_parentToActor)
        return engine::Instantiate(*prefab, transform().position(), transform().rotation(), &transform());
    return engine::Instantiate(*prefab, transform().position(), transform().rotation());
}
