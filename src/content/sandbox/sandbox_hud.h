#pragma once

#include "content/heroes/hero_builder.h"
#include "engine/core/math.h"

class Actor;
class Actor_HealthAndDeath;

namespace veyran::content {

// The lead player's HUD and the scene's global HUD: the form panel, the slide-in alerts and the
// extra-controls row; a notice shown while game time stands still and the dummy's health bar,
// shown while it stands; one shared widget on the global canvas. The log names the widgets shown
// and hidden at a few moments of the run.
void BuildSandboxHud(Actor& player, Actor_HealthAndDeath* dummy);

// The fighting hero of the combat sandboxes, his feet at `feet`: he sets trigger volumes off, his
// animation is reported, and he has the HUD (with no dummy's bar).
Hero BuildSandboxFighter(const engine::Vector3& feet);

}  // namespace veyran::content
