#pragma once

#include "combat/damage/damage_info.h"
#include "combat/damage/damage_team.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

class Actor;

// The receiver of the hits of one hittable actor or object, and the side it is on.
class HitboxRoot : public engine::Component {
public:
    // ---- The damage-team rule (symmetric; the attacker's side first) -------------------------------
    // Equal teams never hurt each other. The two players hurt each other only while friendly fire is
    // on and the configuration does not give both of them the second hero.
    static bool CanDamageTeam(DamageTeam attacker, DamageTeam receiver);

    // ---- Queries and commands ---------------------------------------------------------------------
    DamageTeam damageTeam() const { return _damageTeam; }
    void AssignDamageTeam(DamageTeam team) { _damageTeam = team; }  // a second player joining
    Actor* parentActor() const;                                     // may be none

    // ---- Authoring --------------------------------------------------------------------------------
    void SetParentActor(Actor* actor);

private:
    engine::Ref<Actor> _parentActor;
    DamageTeam _damageTeam = DamageTeam::Neutral;
};
