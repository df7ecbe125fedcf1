#pragma once

#include "combat/attacks/attack_action_instantiate.h"
#include "engine/core/object.h"

class Actor;
class Actor_Enemy;
class Actor_Movement;
class Actor_Player;
class AttackAction_DisableMovement;

// Fires a projectile at its moment: until then, with targeting on, the step aims at its target
// (1.5 m above its feet) and turns the attacker's held facing, a linked particle transform and the
// mover's input yaw with it. The new object's Projectile learns who fired it.
//
// The target is chosen when the attack starts: an enemy's aggro target; for a player, his lock-on
// target's actor, else the best of the living enemies within kAutoAimRange metres and kAutoAimAngle
// degrees of his facing (nearer and straighter ahead scores higher); nobody for any other attacker.
class AttackAction_Projectile : public AttackAction_Instantiate {
public:
    static constexpr float kAimHeight = 1.5f;   // metres above the target's position
    static constexpr float kAutoAimRange = 50;  // metres, 3D
    static constexpr float kAutoAimAngle = 90;  // degrees either side of the player's facing

    void Initialize(Attack* attack) override;  // caches the attacker's parts and picks the target
    void SampleTime(float time) override;      // fires at the moment, else aims while not fired

    Actor* target() const;  // may be none
    bool fired() const { return _fired; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetTargeting(bool targeting) { _targeting = targeting; }
    void SetDisableMovement(AttackAction_DisableMovement* step);  // its held facing follows the aim
    void SetParticleTransform(engine::GameObject* object);        // turned with the aim

    engine::Color GetActionColor() const override { return {0.5f, 0.5f, 0.5f, 1}; }

protected:
    void TriggerEvent() override;

private:
    Actor* FindPlayerTarget() const;
    void Aim(const Actor& target);

    bool _targeting = true;
    engine::Ref<AttackAction_DisableMovement> _disableMovement;
    engine::Ref<engine::GameObject> _particleTransform;
    engine::Ref<Actor_Enemy> _enemy;
    engine::Ref<Actor_Player> _player;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor> _target;
    bool _fired = false;
};
