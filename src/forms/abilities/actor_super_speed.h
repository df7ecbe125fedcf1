#pragma once

#include <cstdint>

#include "player/actor/actor_behaviour.h"

// The speed form's super speed. Readers treat any state but None as running at super speed.
class Actor_SuperSpeed : public ActorBehaviour {
public:
    enum class SuperSpeedState : int32_t { None = 0, Tier1 = 1, Tier2 = 2 };

    // ---- Queries ----------------------------------------------------------------------------------
    SuperSpeedState superSpeedState() const { return _superSpeedState; }

    // ---- Written by the super speed (and by tests) ------------------------------------------------
    void SetSuperSpeedState(SuperSpeedState state) { _superSpeedState = state; }

private:
    SuperSpeedState _superSpeedState = SuperSpeedState::None;
};
