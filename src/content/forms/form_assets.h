#pragma once

// The seven forms as shipped: a record per form, a template per form and hero (Jory and Dax) whose
// root names its form and lists the abilities it brings and, last, the form's animation driver with
// the animated model it drives; the transformation burst and the nine game events that unlock, lock,
// enable, disable and switch forms.

#include "engine/core/math.h"
#include "forms/transformation/actor_transformation.h"

class GlobalReferences;

namespace veyran::content {

// The records, in the wheel's order, human form first; the global references name each one.
inline constexpr const char* kFormIDs[] = {"Jory",      "Cinderjaw", "Brawnox", "Grolt",
                                           "Glasshorn", "Zipwing",   "Voltgrit"};

// The human form's scooter on level ground, m/s.
inline constexpr float kScooterTopSpeed = 9;
// The speed form's rail grind, in m/s along the rail.
inline constexpr float kRailGrindMinSpeed = 12;
inline constexpr float kRailGrindMaxSpeed = 18;

// The speed form's glow at super speed.
inline const engine::Color kSuperSpeedRimColor{0.3f, 0.8f, 1, 1};
inline constexpr float kSuperSpeedRimStrength = 2;

// The fire form's flame boost: m/s right after leaving the ground and half a second later, its
// length in seconds, and the share of its speed at its end (it falls linearly from the whole).
inline constexpr float kFlameBoostPowerMax = 12;
inline constexpr float kFlameBoostPowerMin = 8;
inline constexpr float kFlameBoostLength = 0.6f;
inline constexpr float kFlameBoostEndShare = 0.25f;

// The beast form's roar: seconds of rage after it, the factor on his hits meanwhile, and its glow.
inline constexpr float kRoarRageLength = 8;
inline constexpr float kRoarDamageMultiplier = 2;
inline const engine::Color kRoarRimColor{1, 0.25f, 0.1f, 1};
inline constexpr float kRoarRimStrength = 1;

// Creates the records, the templates, the burst and the events, and fills the global references'
// form records. Called once with the shipped assets.
void LoadFormAssets(GlobalReferences& references);

// Gives a player's transformation the shipped forms (from the global references), their events and
// the burst. Nothing when the forms are not loaded.
void ConfigureTransformation(Actor_Transformation& transformation);

}  // namespace veyran::content
