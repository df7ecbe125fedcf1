#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace engine {
class GameObject;
}

// A burst of coins: it makes its coin templates in a ring about itself on its first frame. Others
// read `coins` to hold the coins back or tidy them up.
// Waits for the coins' flight: the ring's outward flight and bounce along its curves, and its own
// removal once every coin has landed. Until then the coins appear at their places in the ring.
class CoinExplosion : public engine::Component {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    // The coins made; exists (possibly empty) from its start on.
    const std::vector<engine::Ref<engine::GameObject>>* coins() const { return _started ? &_coins : nullptr; }
    bool coinsMade() const { return _coinsMade; }  // it will make no more

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCoinPrefab(engine::Prefab* prefab) { _coinPrefab = prefab; }
    void SetNumCoins(int count) { _numCoins = count; }
    void SetBlastRadius(float metres) { _blastRadius = metres; }

private:
    void Start() override;
    void Update() override;

    engine::Ref<engine::Prefab> _coinPrefab;
    int _numCoins = 0;
    float _blastRadius = 1;

    std::vector<engine::Ref<engine::GameObject>> _coins;
    bool _started = false;
    bool _coinsMade = false;
};
