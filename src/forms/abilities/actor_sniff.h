#pragma once

#include "player/actor/actor_behaviour.h"

// The beast form's sniffing and digging. While the sniff plays or a dig runs, the roar and the
// interaction hold back.
class Actor_Sniff : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool sniffAnimationPlaying() const { return _sniffAnimationPlaying; }
    bool digging() const { return _digging; }

    // ---- Written by the sniff and the dig (and by tests) ------------------------------------------
    void SetSniffAnimationPlaying(bool playing) { _sniffAnimationPlaying = playing; }
    void SetDigging(bool digging) { _digging = digging; }

private:
    bool _sniffAnimationPlaying = false;
    bool _digging = false;
};
