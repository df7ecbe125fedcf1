#pragma once

#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"

class Actor_Input;

// A player's controller rumble: the camera rigs ask it to rumble when they shake, and it rumbles the
// pad of the player's character action set.
class Actor_Rumple : public ActorBehaviour {
public:
    void AssignActorReferences(Actor* newActor) override;  // caches the input behaviour
    // Rumbles this player's pad with `power`; nothing without an input behaviour or action set.
    void PerformRumple(float power);

private:
    engine::Ref<Actor_Input> _input;  // sibling; may be none
};
