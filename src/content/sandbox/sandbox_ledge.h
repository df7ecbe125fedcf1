#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {
class GameObject;
}
class Actor_Teleport;
class ActorBehaviour;

namespace veyran::content {

// Where the sandbox's ledge stands: a small platform kLedgeHeight above the floor, and the named
// position on it that the script teleports the hero to.
inline constexpr float kLedgeHeight = 3;  // metres
inline const engine::Vector3 kLedgeCentre{20, 0, 20};
inline constexpr const char* kLedgeTopName = "Sandbox/LedgeTop";

// The ledge, its named position, the kill volume (a death box) on the floor around its foot, and
// the timed teleport of every player to the ledge's top. A player who falls into the pit dies and,
// alone, is reset to the last safe ground behind a fade by his death reset.
void BuildSandboxLedge(float teleportAtSeconds);

// What the hero needs to die and come back: health, safe ground, teleport with its beacon and
// death reset, appended to `behaviours`, each reporting what happens to it.
void AddHeroDeathAndReset(engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours);

}  // namespace veyran::content
