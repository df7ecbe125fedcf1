#pragma once

// What the models of some forms carry beyond every fighting form's: the electric form's hand-held
// weapon with the shapes a combo may take.

#include "content/heroes/hero_model.h"

class Actor_Animation_Voltgrit;

namespace veyran::content {

// The weapon "<model> Weapon" in the right hand, its mesh component and the three shipped shapes.
void AddVoltgritWeapon(Actor_Animation_Voltgrit& driver, const HeroModel& model);

}  // namespace veyran::content
