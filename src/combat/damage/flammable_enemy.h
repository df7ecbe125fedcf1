#pragma once

#include "forms/ability_objects/flammable.h"

// The flammable part of an enemy: a fire hit on the enemy's hitbox root sets it alight.
class Flammable_Enemy : public Flammable {};
