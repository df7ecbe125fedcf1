#pragma once

#include "engine/core/object.h"

class Actor;
class Actor_FlameBoost;
class Actor_FreeRunning;
class Actor_HeavyPickUp;
class Actor_Overload;
class Actor_PushPull;
class Actor_RailGrind;
class Actor_Roar;
class Actor_Smashing;
class Actor_Sniff;
class Actor_SuperSpeed;

// The form abilities and traversal moves that keep a player busy while they run: the flame boost,
// a lift or throw, a crate grab, a smash, free running, a roar, a sniff or dig, an overload, a rail
// grind and the speed form's run. The dodge and the interaction each stand aside while any runs.
// Holds the actor's behaviours, cached when its owner assigns its references.
class BusyAbilities {
public:
    void Assign(const Actor* actor);  // none: nothing is busy
    bool Any() const;

private:
    engine::Ref<Actor_FlameBoost> _flameBoost;
    engine::Ref<Actor_HeavyPickUp> _heavyPickUp;
    engine::Ref<Actor_PushPull> _pushPull;
    engine::Ref<Actor_Smashing> _smashing;
    engine::Ref<Actor_FreeRunning> _freeRunning;
    engine::Ref<Actor_Roar> _roar;
    engine::Ref<Actor_Sniff> _sniff;
    engine::Ref<Actor_Overload> _overload;
    engine::Ref<Actor_RailGrind> _railGrind;
    engine::Ref<Actor_SuperSpeed> _superSpeed;
};
