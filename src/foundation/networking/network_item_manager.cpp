/*
 * Turns spawn, update and destroy reports into live scene objects and keeps a list of their items.
 * A spawn maps the template identifier to a prefab, instantiates it, initialises the NetworkItem
 * on its root and only then lists it. Look-ups scan that list, and Update clears out entries whose
 * object has gone by some other way than OnDestroyItem.
 */
#include "foundation/networking/network_item_manager.h"

#include <algorithm>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace Corvo::Common::GenericNetworking {

engine::ManagerState<NetworkItemManager::State> NetworkItemManager::state;

void NetworkItemManager::Awake() {
    state->_instance = this;
}

NetworkItem* NetworkItemManager::GetItemByUniqueID(int32_t uniqueID) const {
    // Get() is tested first because an entry can outlive its object until the next Update.
    for (const engine::Ref<NetworkItem>& item : _items)
        if (NetworkItem* live = item.Get(); live && live->uniqueID() == uniqueID) return live;
    return nullptr;
}

NetworkItem* NetworkItemManager::OnSpawnItem(int32_t templateID, int32_t uniqueID,
                                             const NetworkObjectRef& data) {
    const auto pair =
        std::find_if(_templateIDPairs.begin(), _templateIDPairs.end(),
                     [&](const NetworkItemTemplateIDPair& p) { return p.templateID == templateID; });
    // An identifier with no pair and a pair whose prefab reference is empty both end as null and
    // share the error below.
    const engine::Prefab* prefab = pair != _templateIDPairs.end() ? pair->template_.Get() : nullptr;
    if (!prefab) {
        engine::Log::Error(
            "NetworkItemManager on \"{}\": no template for the template identifier {}; item {} is "
            "not spawned.",
            gameObject().name(), templateID, uniqueID);
        return nullptr;
    }
    // A template's root is built at its own origin; that pose counts as local to the manager.
    engine::GameObject* spawned =
        engine::Instantiate(*prefab, transform().position(), transform().rotation(), &transform());
    NetworkItem* item = spawned ? spawned->GetComponent<NetworkItem>() : nullptr;
    if (!item) {
        engine::Log::Error(
            "NetworkItemManager on \"{}\": the template \"{}\" carries no NetworkItem; item {} is not "
            "spawned.",
            gameObject().name(), prefab->name(), uniqueID);
        // The instance already hangs under the manager at this point, so it has to be removed
        // again for the failed spawn to leave nothing.
        if (spawned) engine::DestroyImmediate(spawned);
        return nullptr;
    }
    // Initialize raises the item's update event before the item is listed, so a listener running
    // then cannot find it through GetItemByUniqueID. The unique identifier is not compared with
    // those in use: a second item with the same one is listed too, and look-ups return the earlier
    // while it lives.
    item->Initialize(uniqueID, templateID, data);
    _items.emplace_back(item);
    return item;
}

void NetworkItemManager::OnDestroyItem(NetworkItem* networkItem) {
    if (!networkItem) return;
    const auto it = std::find(_items.begin(), _items.end(), networkItem);
    // Unlisting comes before the destruction, so look-ups stop finding the item at once.
    if (it != _items.end()) _items.erase(it);
    engine::Destroy(&networkItem->gameObject());
}

void NetworkItemManager::OnNetworkItemUpdate(NetworkItem* item, const NetworkObjectRef& data) {
    if (item && !item->IsDestroyed()) item->ReceiveUpdate(data);
}

// With entries 0 to 3 and 1 and 2 gone, erasing 2 moves only entry 3, which was already checked.
// The loop tests `i` before decrementing it, so an empty list ends at once instead of indexing
// with a wrapped value.
void NetworkItemManager::Update() {
    // Back to front, so that a removal skips nothing.
    for (size_t i = _items.size(); i-- > 0;)
        if (!_items[i].Get()) _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace Corvo::Common::GenericNetworking
