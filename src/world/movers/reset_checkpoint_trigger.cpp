/*
 * The trigger runs the base action, then has the chase director reset to its current checkpoint;
 * without a director the base action still runs and an error goes through the log-once member.
 */
#include "world/movers/reset_checkpoint_trigger.h"

#include "engine/scene/game_object.h"
#include "world/movers/chase_director.h"

void ResetCheckpointTrigger::SetChaseDirector(ChaseDirector* director) {
    _chaseDirector = director;
}

void ResetCheckpointTrigger::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (ChaseDirector* director = _chaseDirector.Get())
        director->ResetToCurrentCheckpoint();
    else
        _noDirector.Error(
            "ResetCheckpointTrigger on \"{}\": it has no chase director, so a fall resets nothing. "
            "Set its director.",
            gameObject().name());
}
