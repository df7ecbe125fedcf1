#pragma once

#include "player/traversal/free_run_element.h"

// The end of a route: the hero drops off as soon as he arrives. It is never occupied, so any number
// of actors may use it at once.
class FreeRun_LandingPoint : public FreeRunElement {
public:
    void Occupy(Actor* /*actor*/) override {}
};
