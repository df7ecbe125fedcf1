#pragma once

#include <cstdint>

#include "player/actor/actor_behaviour.h"

// The electric form's grapple. While it targets or pulls, other behaviours stand aside (the
// player's movement control reports the idle speed class).
class Actor_Grapple : public ActorBehaviour {
public:
    enum class GrappleState : int32_t { Chilling = 0, Targeting = 1, Grappling = 2 };

    // ---- Queries ----------------------------------------------------------------------------------
    GrappleState currentState() const { return _currentState; }  // Chilling is the resting state

    // ---- Written by the grapple routine (and by tests) --------------------------------------------
    void SetCurrentState(GrappleState state) { _currentState = state; }

private:
    GrappleState _currentState = GrappleState::Chilling;
};
