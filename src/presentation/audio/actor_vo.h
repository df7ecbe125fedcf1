#pragma once

#include <vector>

#include "player/actor/actor_behaviour.h"

namespace engine {
class Collider;
}

// A hero's voice. Of its duties it does one so far: the townsfolk's reactions, where every so often
// the first pedestrian near him that may speak again reacts to the form he wears.
class Actor_VO : public ActorBehaviour {
public:
    static constexpr float kTownsfolkReach = 10;  // metres around him, on the layer "Actor"

    void InitializeBehaviour(Actor* newActor) override;  // the first reaction in 5 to 14 s
    void UpdateBehaviour() override;

    float timeUntilAmbientNPCSound() const { return _timeUntilAmbientNPCSound; }  // seconds; -1 at rest

private:
    void TownsfolkReaction();

    float _timeUntilAmbientNPCSound = 0;     // seconds of game time, down to -1
    std::vector<engine::Collider*> _nearby;  // scratch of the query, kept to allocate once
};
