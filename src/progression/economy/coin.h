#pragma once

#include "engine/scene/component.h"

// A coin pickup lying in the world. While it lives it is one of the purse's registered pickups,
// which the purse turns from one place.
class Coin : public engine::Component {
private:
    void Start() override;      // joins Coins::allCoins
    void OnDestroy() override;  // leaves it
};
