#pragma once

#include "engine/runtime/manager_state.h"

// The three hero stats.
enum class StatType { Power = 0, Luck = 1, Health = 2 };

// The hero's stat levels, shared by both local players. Combat reads the levels through power,
// luck and health, which add the running boosts' points to the raw levels; a value outside
// StatType reads 0 and is ignored by the setter.
class Stats {
public:
    // ---- Levels -----------------------------------------------------------------------------------
    static int power();  // the level combat uses: raw level plus the running boost's points
    static int luck();
    static int health();
    static int GetStatValue(StatType type);              // the raw level, without boosts
    static void SetStatValue(StatType type, int value);  // loading and the development rows
    static int GetMaxStatValue(StatType) { return kMaxStatValue; }

    // ---- Character level ----------------------------------------------------------------------------
    static int GetCharacterLevel() { return state->_powerRaw + state->_luckRaw + state->_healthRaw; }
    static int GetMaxCharacterLevel() { return 3 * kMaxStatValue; }

    static constexpr int kMaxStatValue = 20;

private:
    struct State {
        int _powerRaw = 0;  // points spent on each stat
        int _luckRaw = 0;
        int _healthRaw = 0;
    };
    static engine::ManagerState<State> state;
};
