#pragma once

#include "engine/core/object.h"
#include "player/actor/gate_states.h"

class Actor;
class Actor_Attack;
class Actor_CellPhone;
class Actor_Conversation;
class Actor_DeathReset;
class Actor_Dodge;
class Actor_FireShoot;
class Actor_FlameBoost;
class Actor_FreeRunning;
class Actor_Grapple;
class Actor_HealthAndDeath;
class Actor_HeavyPickUp;
class Actor_Interaction;
class Actor_LedgeGrab;
class Actor_LordThrum;
class Actor_Overload;
class Actor_PushPull;
class Actor_CrystalBridge;
class Actor_CrystalShield;
class Actor_RailGrind;
class Actor_Roar;
class Actor_Scooter;
class Actor_Smashing;
class Actor_SuperSpeed;
class Actor_Sniff;
class Actor_Teleport;
class Actor_Transformation;
class Actor_Water;

// Reads the gate states of one character, each live from the behaviour or manager that owns it.
// The actor holds one and re-caches it on every change of its behaviour set, so that a gate costs a
// few handle reads and no gate needs a sibling reference of its own.
class GateReader {
public:
    // ---- Set-up -----------------------------------------------------------------------------------
    void Assign(const Actor* actor);  // caches the owners among the actor's behaviours; none: no owners

    // ---- Queries ----------------------------------------------------------------------------------
    GateStates Held(GateStates asked = GateStates::All()) const;  // those of `asked` that hold now
    bool Holds(GateState state) const { return Held({state}).Has(state); }
    bool Allows(const Gate& gate) const { return gate.Allows(Held(gate.refusedBy())); }

private:
    bool Reads(GateState state) const;

    // The owners; an empty handle never holds its states.
    engine::Ref<Actor_HealthAndDeath> _health;
    engine::Ref<Actor_DeathReset> _deathReset;
    engine::Ref<Actor_Conversation> _conversation;
    engine::Ref<Actor_Interaction> _interaction;
    engine::Ref<Actor_CellPhone> _cellPhone;
    engine::Ref<Actor_Dodge> _dodge;
    engine::Ref<Actor_Teleport> _teleport;
    engine::Ref<Actor_Attack> _attack;
    engine::Ref<Actor_FreeRunning> _freeRunning;
    engine::Ref<Actor_LedgeGrab> _ledgeGrab;
    engine::Ref<Actor_Grapple> _grapple;
    engine::Ref<Actor_RailGrind> _railGrind;
    engine::Ref<Actor_Scooter> _scooter;
    engine::Ref<Actor_Water> _water;
    engine::Ref<Actor_Transformation> _transformation;
    engine::Ref<Actor_FireShoot> _fireShoot;
    engine::Ref<Actor_FlameBoost> _flameBoost;
    engine::Ref<Actor_HeavyPickUp> _heavyPickUp;
    engine::Ref<Actor_Smashing> _smashing;
    engine::Ref<Actor_Overload> _overload;
    engine::Ref<Actor_PushPull> _pushPull;
    engine::Ref<Actor_SuperSpeed> _superSpeed;
    engine::Ref<Actor_CrystalBridge> _bridge;
    engine::Ref<Actor_CrystalShield> _shield;
    engine::Ref<Actor_Sniff> _sniff;
    engine::Ref<Actor_Roar> _roar;
    engine::Ref<Actor_LordThrum> _lordThrum;
};
