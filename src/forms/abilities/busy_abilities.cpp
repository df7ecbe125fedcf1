/*
 * Folds ten separate behaviours into one yes-or-no answer. Assign looks each one up on the actor
 * and keeps a reference; Any then asks them in turn and stops at the first that is running. No
 * answer is stored, so the result follows the behaviours' own state at the moment of the call. A
 * reference that yields null counts as not busy, so an actor may have just some of these
 * abilities.
 */
#include "forms/abilities/busy_abilities.h"

#include "forms/abilities/actor_flame_boost.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/abilities/actor_overload.h"
#include "forms/abilities/actor_roar.h"
#include "forms/abilities/actor_smashing.h"
#include "forms/abilities/actor_sniff.h"
#include "forms/abilities/actor_super_speed.h"
#include "player/actor/actor.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/actor_push_pull.h"
#include "player/traversal/actor_rail_grind.h"

// The references are cleared before the null check, so assigning none also drops the previous
// actor's behaviours.
void BusyAbilities::Assign(const Actor* actor) {
    *this = {};
    if (!actor) return;
    _flameBoost = actor->GetBehaviour<Actor_FlameBoost>();
    _heavyPickUp = actor->GetBehaviour<Actor_HeavyPickUp>();
    _pushPull = actor->GetBehaviour<Actor_PushPull>();
    _smashing = actor->GetBehaviour<Actor_Smashing>();
    _freeRunning = actor->GetBehaviour<Actor_FreeRunning>();
    _roar = actor->GetBehaviour<Actor_Roar>();
    _sniff = actor->GetBehaviour<Actor_Sniff>();
    _overload = actor->GetBehaviour<Actor_Overload>();
    _railGrind = actor->GetBehaviour<Actor_RailGrind>();
    _superSpeed = actor->GetBehaviour<Actor_SuperSpeed>();
}

bool BusyAbilities::Any() const {
    if (const Actor_FlameBoost* boost = _flameBoost.Get(); boost && boost->boosting()) return true;
    if (const Actor_HeavyPickUp* pickUp = _heavyPickUp.Get(); pickUp && pickUp->doingAnything()) return true;
    if (const Actor_PushPull* crate = _pushPull.Get(); crate && crate->grabbing()) return true;
    if (const Actor_Smashing* smashing = _smashing.Get(); smashing && smashing->smashing()) return true;
    if (const Actor_FreeRunning* running = _freeRunning.Get(); running && running->freeRunning()) return true;
    if (const Actor_Roar* roar = _roar.Get(); roar && roar->roaring()) return true;
    if (const Actor_Sniff* sniff = _sniff.Get();
        sniff && (sniff->sniffAnimationPlaying() || sniff->digging()))
        return true;
    if (const Actor_Overload* overload = _overload.Get(); overload && overload->overloading()) return true;
    if (const Actor_RailGrind* rail = _railGrind.Get(); rail && rail->grinding()) return true;
    // Charging alone does not count as busy: 0.4 seconds held gives a charge of 0.8, still under
    // kReadyCharge, and the state is None until super speed begins.
    const Actor_SuperSpeed* speed = _superSpeed.Get();
    return speed && speed->superSpeedState() != Actor_SuperSpeed::SuperSpeedState::None;
}
