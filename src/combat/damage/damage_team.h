#pragma once

// The side a hit receiver is on; the damage-team rule (HitboxRoot::CanDamageTeam) decides who may
// hurt whom. The second local player is on Player2.
enum class DamageTeam { Neutral = 0, Player1 = 1, Enemy = 2, Player2 = 3 };
