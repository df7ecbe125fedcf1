#pragma once

#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/damage_team.h"

// The health of a character (a player or a townsperson): the base health with the character's
// knock-back and death poses.
class Actor_HealthAndDeath_Character : public Actor_HealthAndDeath {
public:
    // Puts the main hit receiver and every listed one on `team`.
    void AssignDamageTeam(DamageTeam team);
};
