#pragma once

#include <string>

#include "combat/damage/damage_info.h"
#include "combat/damage/damage_team.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

class Actor;

// The receiver of the hits of one hittable actor or object, and the side it is on. Its colliders
// (HitboxCollider, on the layer "Hitbox") hand every hit here; a hit that passes the damage-team
// rule is shielded when it comes from the front sector, may stun or ignite, and is announced on
// hitEvent, which the health and the other listeners act on.
class HitboxRoot : public engine::Component {
public:
    // ---- The damage-team rule (symmetric; the attacker's side first) -------------------------------
    // Equal teams never hurt each other. The two players hurt each other only while friendly fire is
    // on and the configuration does not give both of them the second hero.
    static bool CanDamageTeam(DamageTeam attacker, DamageTeam receiver);

    // ---- Receiving hits -----------------------------------------------------------------------------
    // Drops a hit the team rule refuses (nothing changes, no event). Otherwise: a hit from the front
    // sector plays the shield-hit sound here, is multiplied by the front multiplier and marked; an electric
    // hit stuns and a fire hit ignites the actor's burning part with a chance that grows with the hit's base
    // damage (0.2 at 1, 1 at 5, the player's power scaling taken out); then hitEvent is raised with the
    // changed copy. A non-finite amount is an error (logged) and the hit is dropped.
    void Hit(DamageInfo damageInfo);
    // The hit's source stands strictly within the spread on either side of the facing of the
    // parent actor (else of this object). A hit without a source is never in front.
    bool DirectionalModifierApplied(const DamageInfo& damageInfo) const;

    // ---- Queries and commands ---------------------------------------------------------------------
    DamageTeam damageTeam() const { return _damageTeam; }
    void AssignDamageTeam(DamageTeam team) { _damageTeam = team; }  // a second player joining
    Actor* parentActor() const;                                     // may be none
    DamageInfoEvent& hitEvent() { return _hitEvent; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetParentActor(Actor* actor);
    void SetDirectionalModifier(float multiplier, float angleSpread) {
        _directionalDamageMultiplier = multiplier;
        _directionalAngleSpread = angleSpread;
    }
    void SetShieldHitSound(std::string eventPath) { _shieldHitSound = std::move(eventPath); }  // "": none

    static constexpr float kIgniteSeconds = 2.5f;  // how long a fire hit sets the burning part alight

private:
    engine::Ref<Actor> _parentActor;
    DamageTeam _damageTeam = DamageTeam::Neutral;
    float _directionalDamageMultiplier = 1;  // factor for hits from the front sector
    float _directionalAngleSpread = 90;      // degrees: half-width of the front sector
    std::string _shieldHitSound;             // audio event path; empty: a shielded hit is silent
    DamageInfoEvent _hitEvent;
};
