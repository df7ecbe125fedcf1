/*
 * Passes the pickup's item and count to the inventory before the object holding them is destroyed.
 */
#include "progression/economy/interactable_item.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "progression/economy/inventory.h"

void Interactable_Item::Interact(Actor* actor) {
    Interactable::Interact(actor);
    Inventory::AddItem(_itemData.Get(), _count);
    engine::Destroy(&gameObject());
}
