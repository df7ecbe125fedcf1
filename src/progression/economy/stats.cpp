#include "progression/economy/stats.h"

#include "progression/economy/consumables.h"

engine::ManagerState<Stats::State> Stats::state;

int Stats::power() {
    return state->_powerRaw + Consumables::powerStrength();
}

int Stats::luck() {
    return state->_luckRaw + Consumables::luckStrength();
}

int Stats::health() {
    return state->_healthRaw + Consumables::healthStrength();
}

int Stats::GetStatValue(StatType type) {
    switch (type) {
        case StatType::Power:
            return state->_powerRaw;
        case StatType::Luck:
            return state->_luckRaw;
        case StatType::Health:
            return state->_healthRaw;
    }
    return 0;
}

void Stats::SetStatValue(StatType type, int value) {
    switch (type) {
        case StatType::Power:
            state->_powerRaw = value;
            break;
        case StatType::Luck:
            state->_luckRaw = value;
            break;
        case StatType::Health:
            state->_healthRaw = value;
            break;
    }
}
