/*
 * Keeps each coin in the set that Coins turns, from its start to its destruction.
 */
#include "progression/economy/coin.h"

#include "progression/economy/coins.h"

void Coin::Start() {
    Coins::allCoins().insert(this);
}

void Coin::OnDestroy() {
    // The set holds bare pointers that the spin dereferences, so a destroyed coin must not stay in
    // it.
    Coins::allCoins().erase(this);
}
