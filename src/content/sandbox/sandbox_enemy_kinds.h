#pragma once

#include "combat/enemies/actor_enemy.h"

namespace veyran::content {

inline constexpr float kSandboxKindHealth = 2;   // health points: two of the hero's blows
inline constexpr float kSandboxGiantHealth = 4;  // the climbable giant: four blows
inline constexpr float kSandboxKindBlow = 0.5f;  // health points a swing of theirs takes

// The shipped templates of the enemy kinds beside the grunt, in the enemy database as the kinds of
// `zone`: the shield bearer ("Shield Bearer"), the slicer ("Slicer"), the flyer ("Flyer") and the
// warper ("Warper") on the hover mover, and the climbable giant ("Giant"). Each carries its enemy,
// health and hitbox, a lock-on target, the attack runner, a voice, its brain and the report that says
// in the log what it does. Added once per zone; the database keeps them across scenes.
void AddSandboxEnemyKindsToDatabase(EnemyZone zone);

}  // namespace veyran::content
