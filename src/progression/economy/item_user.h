#pragma once

#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "progression/economy/item_data.h"

namespace Corvo::Common::GameEvents {
class GameEventInfo;
}

// A scene component that answers the shared use-item game event for the items it supports. Every
// item user in the loaded scenes hears each use; a destroyed one stops hearing it.
class ItemUser : public engine::Component {
public:
    // Calls UseItem when the payload's "Item" is one of the supported items.
    void UseItemReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    // What using the item does here; the base only logs "Base".
    virtual void UseItem(ItemData* item);

    const std::vector<engine::Ref<ItemData>>& supportedItems() const { return _supportedItems; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetSupportedItems(std::vector<engine::Ref<ItemData>> items) { _supportedItems = std::move(items); }

private:
    void Start() override;  // subscribes to the use-item event

    std::vector<engine::Ref<ItemData>> _supportedItems;
};
