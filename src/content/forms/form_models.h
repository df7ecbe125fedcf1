#pragma once

// What the models of the electric and speed forms carry beyond every fighting form's: the
// electric form's hand-held weapon with the shapes a combo may take, and the speed form's rotator
// that tilts the body along a rail.

#include "content/heroes/hero_model.h"

class Actor_Animation_Voltgrit;
class Actor_Animation_Zipwing;

namespace veyran::content {

// The weapon "<model> Weapon" in the right hand, its mesh component and the three shipped shapes.
void AddVoltgritWeapon(Actor_Animation_Voltgrit& driver, const HeroModel& model);

// The rotator "<model> Tilt" inside the model.
void AddZipwingTilt(Actor_Animation_Zipwing& driver, const HeroModel& model);

}  // namespace veyran::content
