#pragma once

#include "combat/damage/damage_team.h"
#include "engine/scene/component.h"

// On a collider: turns reflectable projectiles of another side back, joining them to newDamageTeam.
// Hurtboxes treat it as a shield: what stands behind it is not struck.
class ProjectileReflector : public engine::Component {
public:
    DamageTeam newDamageTeam() const { return _newDamageTeam; }
    void SetNewDamageTeam(DamageTeam team) { _newDamageTeam = team; }  // authoring

private:
    DamageTeam _newDamageTeam = DamageTeam::Neutral;
};
