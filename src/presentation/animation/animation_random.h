#pragma once

#include <cstdint>

#include "engine/core/random.h"
#include "engine/runtime/manager_state.h"

// The animation drivers' own draws (weapon shapes, coasting stretches, dances), apart from the
// global sequence: what a model shows must never shift the draws of a fight (critical hits, enemy
// choices). A fresh runtime starts it over.
class AnimationRandom {
public:
    static engine::RandomStream& stream() { return state->_random; }

private:
    struct State {
        engine::RandomStream _random{kSeed};
    };
    static constexpr uint32_t kSeed = 0xa417;
    static engine::ManagerState<State> state;
};
