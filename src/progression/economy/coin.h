#pragma once

#include "engine/scene/component.h"

// A coin pickup lying in the world. While it lives it is one of the purse's registered pickups,
// which the purse turns from one place.
// Waits for Actor_Coins: the player's coin behaviour collects every coin that can be collected
// (its pickup delay over) within its pickup distance, pulls it in and credits its value to the purse.
// Until then a coin only registers.
class Coin : public engine::Component {
private:
    void Start() override;      // joins Coins::allCoins
    void OnDestroy() override;  // leaves it
};
