#pragma once

#include <cstdint>

#include "player/actor/actor_behaviour.h"

// The crystal form's bridge. Any state but None means a bridge jump or build is under way.
class Actor_CrystalBridge : public ActorBehaviour {
public:
    enum class BridgeState : int32_t { None = 0, Jumping = 1, Bridging = 2 };

    // ---- Queries ----------------------------------------------------------------------------------
    BridgeState bridgeState() const { return _bridgeState; }

    // ---- Written by the bridge (and by tests) -----------------------------------------------------
    void SetBridgeState(BridgeState state) { _bridgeState = state; }

private:
    BridgeState _bridgeState = BridgeState::None;
};
