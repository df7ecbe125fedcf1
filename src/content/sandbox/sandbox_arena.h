#pragma once

#include "engine/scene/component.h"

class Minigame;

namespace veyran::content {

// Says in the log what the horde does: its start, each wave it sends and its end.
class SandboxHordeReport : public engine::Component {
protected:
    void Start() override;

private:
    void MinigameStarted(Minigame* minigame);
    void WaveStarted(int wave);
};

// The arena's horde: two waves of grunts, two then three, coming at the hero from ahead; beating
// both ends the minigame with a reward of kSandboxHordeCoins coins.
inline constexpr int kSandboxHordeCoins = 40;

}  // namespace veyran::content
