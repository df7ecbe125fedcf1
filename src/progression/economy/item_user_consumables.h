#pragma once

#include "progression/economy/item_user.h"

// The item user of the boost items: a use starts the boost unless one of that stat runs.
class ItemUser_Consumables : public ItemUser {
public:
    void UseItem(ItemData* item) override;
};
