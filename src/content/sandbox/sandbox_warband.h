#pragma once

#include "combat/enemies/actor_enemy.h"

namespace veyran::content {

// The warband camp's points, left to right as the hero walks up to them: one of every kind, each
// with the height from its centre to its feet.
struct SandboxWarbandPost {
    EnemyType type;
    float halfHeight;  // metres
};
inline constexpr SandboxWarbandPost kSandboxWarbandPosts[] = {
    {EnemyType::Simple1, 1},  {EnemyType::Shield, 1},    {EnemyType::Slicer, 1},
    {EnemyType::Flyer, 0.6f}, {EnemyType::Warper, 0.6f}, {EnemyType::Climable, 1}};

// The grunts and every other kind in the enemy database as the kinds of `zone`, once.
void AddSandboxWarbandKindsToDatabase(EnemyZone zone);

// The warband camp's reward, in coins, paid when every enemy of it is beaten.
inline constexpr int kSandboxWarbandCoins = 30;

}  // namespace veyran::content
