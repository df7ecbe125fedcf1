#include "combat/damage/actor_health_and_death_character.h"

#include "combat/damage/hitbox_root.h"

void Actor_HealthAndDeath_Character::AssignDamageTeam(DamageTeam team) {
    if (HitboxRoot* root = hitboxRoot()) root->AssignDamageTeam(team);
    for (const engine::Ref<HitboxRoot>& entry : hitboxRoots())
        if (HitboxRoot* root = entry.Get()) root->AssignDamageTeam(team);
}
