/*
 * Forwards a rumble request to the pad behind the player's action set, found through the input
 * behaviour cached on assignment.
 */
#include "progression/platform/actor_rumple.h"

#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "progression/platform/rumple.h"

void Actor_Rumple::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
}

void Actor_Rumple::PerformRumple(float power) {
    const InputSystem_Character* set = CharacterActions(_input.Get());
    if (set == nullptr) return;
    // The device index is read at each call, not cached.
    Rumple::PerformRumple(set->deviceIndexPair().index, power);
}
