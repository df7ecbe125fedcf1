#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"
#include "foundation/networking/network_item.h"

namespace Corvo::Common::GenericNetworking {

// Which template a template identifier stands for; the template's root carries a NetworkItem.
struct NetworkItemTemplateIDPair {
    int32_t templateID = 0;
    engine::Ref<engine::Prefab> template_;  // "template" is a keyword here
};

// Spawns and tracks the replicated items the transport adapter reports, as children of its own
// object. Identifiers come from the adapter; the manager never makes one.
class NetworkItemManager : public engine::Component {
public:
    static NetworkItemManager* instance() { return state->_instance.Get(); }  // the newest manager

    void SetTemplateIDPairs(std::vector<NetworkItemTemplateIDPair> pairs) {
        _templateIDPairs = std::move(pairs);
    }

    void InitializeItemManager() { _items.clear(); }
    NetworkItem* GetItemByUniqueID(int32_t uniqueID) const;  // the first spawned with it, or none
    // Instantiates the template of `templateID` under this object and initialises its item. An
    // unknown identifier, or a template without a NetworkItem, logs an error and leaves nothing.
    NetworkItem* OnSpawnItem(int32_t templateID, int32_t uniqueID, const NetworkObjectRef& data);
    void OnDestroyItem(NetworkItem* networkItem);  // forgets it, then destroys its object in any case
    void OnNetworkItemUpdate(NetworkItem* item, const NetworkObjectRef& data);  // none or destroyed: nothing

    const std::vector<engine::Ref<NetworkItem>>& items() const { return _items; }

private:
    void Awake() override;   // becomes the instance
    void Update() override;  // drops items whose object is gone

    std::vector<NetworkItemTemplateIDPair> _templateIDPairs;
    std::vector<engine::Ref<NetworkItem>> _items;  // live items in spawn order

    struct State {
        engine::Ref<NetworkItemManager> _instance;
    };
    static engine::ManagerState<State> state;
};

}  // namespace Corvo::Common::GenericNetworking
