#pragma once

#include "engine/core/object.h"
#include "forms/ability_objects/flammable.h"

class Actor;
class Actor_HealthAndDeath;

// The flammable part of an enemy: a fire hit on the enemy's hitbox root sets it alight, and while it
// burns it takes the enemy's health away, faster the stronger the players' Power stat.
class Flammable_Enemy : public Flammable {
public:
    static constexpr float kMinPowerScale = 1;  // the burn's factor at Power 0
    static constexpr float kMaxPowerScale = 5;  // and at the Power maximum
    static constexpr float kGodModeScale = 50;

    // Health per second it takes while burning now.
    float scaledDot() const;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetActor(Actor* actor) { _actor = actor; }
    void SetDot(float healthPerSecond) { _dot = healthPerSecond; }
    Actor* actor() const { return _actor.Get(); }

protected:
    void Start() override;   // finds the enemy's health
    void Update() override;  // the burn, then its damage

private:
    engine::Ref<Actor> _actor;  // the enemy it belongs to
    float _dot = 1;             // health per second while burning, before scaling
    engine::Ref<Actor_HealthAndDeath> _health;
};
