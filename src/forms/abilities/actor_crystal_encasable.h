#pragma once

#include "engine/core/object.h"
#include "forms/ability_objects/crystal_encasable.h"
#include "player/actor/actor_behaviour.h"

// Lets an actor (an enemy, say) tell its siblings whether it is encased in crystal.
class Actor_CrystalEncasable : public ActorBehaviour {
public:
    bool encased() const {
        const CrystalEncasable* encasable = _crystalEncasable.Get();
        return encasable && encasable->encased();
    }
    void SetCrystalEncasable(CrystalEncasable* encasable) { _crystalEncasable = encasable; }

private:
    engine::Ref<CrystalEncasable> _crystalEncasable;
};
