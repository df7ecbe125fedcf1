#pragma once

// The final fight's arena, "FinalFight": the pursuit along the road to the shield platform, the
// shield-and-crystals stage, the stairs with their turrets, and the last fight in the castle.

namespace veyran::content {

inline constexpr const char* kFinalFightMusic = "event:/Music/MorvaneFight";
inline constexpr float kFinalFightMorvaneHealth = 6;  // health points: six of the hero's blows per fight
inline constexpr int kFinalFightCrystals = 3;

}  // namespace veyran::content
