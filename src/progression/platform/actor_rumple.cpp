#include "progression/platform/actor_rumple.h"

#include "player/input/actor_input.h"
#include "progression/platform/rumple.h"

void Actor_Rumple::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
}

void Actor_Rumple::PerformRumple(float power) {
    const Actor_Input* input = _input.Get();
    if (input == nullptr) return;
    const InputSystem_Character* set = input->inputSystem_Character();
    if (set == nullptr) return;
    Rumple::PerformRumple(set->deviceIndexPair().index, power);
}
