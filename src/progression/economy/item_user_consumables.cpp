/*
 * Uses the item as a consumable only when Consumables allows it.
 */
#include "progression/economy/item_user_consumables.h"

#include "progression/economy/consumables.h"

void ItemUser_Consumables::UseItem(ItemData* item) {
    if (Consumables::CanUseConsumable(item)) Consumables::UseConsumable(item);
}
