/*
 * Narrows the base volume's test: an actor whose rail grind is idle is refused, and everything
 * else, a null actor included, goes to the base.
 */
#include "player/traversal/trigger_object_grinding.h"

#include "player/actor/actor.h"
#include "player/traversal/actor_rail_grind.h"

bool TriggerObject_Grinding::CanTrigger(Actor* actor) {
    const Actor_RailGrind* grind = actor ? actor->GetBehaviour<Actor_RailGrind>() : nullptr;
    if (grind && !grind->grinding()) return false;
    return TriggerObject_MultipleGameEvents::CanTrigger(actor);
}
