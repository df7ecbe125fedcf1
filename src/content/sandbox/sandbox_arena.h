#pragma once

#include "engine/scene/component.h"

#include <limits>

#include "engine/core/object.h"

class Minigame;
class RewardCrystal;

namespace veyran::content {

// Says in the log what the horde does: its start, each wave it sends and its end.
class SandboxHordeReport : public engine::Component {
protected:
    void Start() override;

private:
    void MinigameStarted(Minigame* minigame);
    void WaveStarted(int wave);
};

// Says in the log what the camp's crystal does: revealed, the camera cut, each blow, broken.
class SandboxCrystalReport : public engine::Component {
protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<RewardCrystal> _crystal;
    bool _shieldDown = false;
    bool _cut = false;
    float _health = std::numeric_limits<float>::quiet_NaN();  // none seen yet
};

inline constexpr int kSandboxCrystalCoins = 15;  // the crystal's reward

// The arena's horde: two waves of grunts, two then three, coming at the hero from ahead; beating
// both ends the minigame with a reward of kSandboxHordeCoins coins.
inline constexpr int kSandboxHordeCoins = 40;

}  // namespace veyran::content
