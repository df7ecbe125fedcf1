#pragma once

#include "engine/core/object.h"
#include "progression/economy/item_data.h"
#include "story/interaction/interactable.h"

// A world pickup of an item: using it puts the units in the inventory and removes the pickup.
class Interactable_Item : public Interactable {
public:
    void Interact(Actor* actor) override;  // the base, the units to the inventory, then the object goes

    ItemData* itemData() const { return _itemData.Get(); }
    int count() const { return _count; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetItemData(ItemData* item) { _itemData = item; }
    void SetCount(int count) { _count = count; }

private:
    engine::Ref<ItemData> _itemData;
    int _count = 1;
};
