#pragma once

#include "engine/scene/component.h"

// The base of every minigame: the component on the root of a spawned minigame template. The
// registry (Minigames) holds at most one running minigame.
class Minigame : public engine::Component {
public:
    // Called by the registry, in this order of slots.
    virtual void Initialize() {}  // it has just become the running minigame
    virtual void Cancel() {}
    virtual void Complete() {}
};
