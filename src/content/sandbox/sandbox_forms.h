#pragma once

// The forms sandbox: a hero on a floor with his form wheel and status box, a crate that burns, a
// wall the strong form smashes, a rock behind it to lift and throw, and a melee grunt beyond that
// the rock is thrown at. A report says in the log what the wheel, the forms' abilities and the
// objects do.

#include "engine/core/math.h"

class Actor;
class HUD_AlienSelectionWheel;

namespace veyran::content {

// The lead player's HUD of the sandboxes that switch forms: the form wheel (one equal slice per
// form of his switch, clockwise from straight up), the form status box and the slide-in alerts.
HUD_AlienSelectionWheel* BuildSandboxFormsHud(Actor& player);

// Where the scene's pieces stand; the hero starts at the origin facing +z, and they lie ahead of him
// in the order he meets them.
inline constexpr float kFormsCrateZ = 3;        // metres: the crate's centre, inside the stream's reach
inline constexpr float kFormsCrateBurn = 1.5f;  // seconds it burns before it burns up
inline constexpr float kFormsWallZ = 6;         // metres: the wall's centre line
inline constexpr float kFormsWallMarkZ = 5.4f;  // metres: where he stands to smash it
inline constexpr float kFormsRockZ = 6.9f;      // metres: the rock, within his reach from the mark
inline constexpr float kFormsGruntZ = 14;       // metres: far enough to be aimed at, near enough to reach
inline constexpr float kFormsGruntHealth = 5;   // health points: a rock's blow leaves it standing

}  // namespace veyran::content
