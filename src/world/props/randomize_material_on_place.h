#pragma once

#include "engine/scene/component.h"

// Gave each copy a random material as it was placed in the editor. Kept so that authored objects carrying it
// load; it does nothing in play.
class RandomizeMaterialOnPlace : public engine::Component {};
