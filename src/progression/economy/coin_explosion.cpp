/*
 * Places the coins evenly on a horizontal circle around the object and keeps references to them.
 * _coinsMade is set before the template is checked, so the burst is tried once and a missing
 * template is reported once, not every frame.
 */
#include "progression/economy/coin_explosion.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

void CoinExplosion::Start() {
    _started = true;
}

void CoinExplosion::Update() {
    if (_coinsMade) return;
    _coinsMade = true;
    const engine::Prefab* prefab = _coinPrefab.Get();
    if (!prefab) {
        if (_numCoins > 0)
            engine::Log::Error("CoinExplosion on \"{}\" has no coin template; it makes no coins.",
                               gameObject().name());
        return;
    }
    const engine::Vector3 centre = transform().position();
    for (int i = 0; i < _numCoins; ++i) {
        // Four coins stand at 0, 90, 180 and 270 degrees. A count of 0 or less never enters the
        // loop, so it never becomes the divisor.
        const float angle =
            2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(_numCoins);
        const engine::Vector3 at =
            centre + engine::Vector3(std::cos(angle), 0, std::sin(angle)) * _blastRadius;
        if (engine::GameObject* coin = engine::Instantiate(*prefab, at, engine::math::Identity()))
            _coins.emplace_back(coin);
    }
}
