/*
 * Lets an actor set the object off once until it is reset. Trigger asks CanTrigger, notes the
 * actor and runs TriggerAction, which raises the event and then adds the actor to
 * `_triggeredActors`; CanTrigger refuses actors found in that list, and ResetAction takes them out
 * again.
 */
#include "foundation/gameevents/trigger_object.h"

#include <algorithm>

#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "story/activities/minigames.h"

void TriggerObject::Trigger(Actor* actor) {
    if (!CanTrigger(actor)) return;
    // Set before the action, so listeners that call lastActor during the event get this actor.
    _actor = actor;
    TriggerAction(actor);
}

void TriggerObject::ResetTrigger(Actor* actor) {
    // Raised even when the object is not resettable or this actor never triggered it.
    _triggerExitEvent.Invoke(this);
    if (_resettable && HasTriggeredFor(actor)) ResetAction(actor);
}

void TriggerObject::ForceReset() {
    ResetAction(nullptr);
}

void TriggerObject::ReArm() {
    _triggeredActors.clear();
}

bool TriggerObject::CanTrigger(Actor* actor) {
    // A null actor is never remembered, so it passes here each time.
    if (HasTriggeredFor(actor)) return false;
    if (_player1Only && actor) {
        const Actor_Player* player = actor->GetBehaviour<Actor_Player>();
        if (player && !player->isLeadPlayer()) return false;
    }
    return _canTriggerInMinigames || !Minigames::inMinigame();
}

void TriggerObject::TriggerAction(Actor* actor) {
    _triggerEvent.Invoke(this);
    // A listener may have destroyed the actor; a destroyed actor is not remembered.
    if (!actor || actor->IsDestroyed() || HasTriggeredFor(actor)) return;
    ForgetDestroyedActors();
    _triggeredActors.emplace_back(actor);
}

void TriggerObject::ResetAction(Actor* actor) {
    ForgetDestroyedActors();
    if (!actor) return;
    std::erase_if(_triggeredActors,
                  [actor](const engine::Ref<Actor>& entry) { return entry.Get() == actor; });
}

Actor* TriggerObject::lastActor() const {
    return _actor.Get();
}

bool TriggerObject::HasTriggeredFor(const Actor* actor) const {
    if (!actor) return false;
    return std::any_of(_triggeredActors.begin(), _triggeredActors.end(),
                       [actor](const engine::Ref<Actor>& entry) { return entry.Get() == actor; });
}

void TriggerObject::ForgetDestroyedActors() {
    std::erase_if(_triggeredActors, [](const engine::Ref<Actor>& entry) { return !entry; });
}
