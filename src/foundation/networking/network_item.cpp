/*
 * Folds updates into an item's own state and passes each one on to the listeners.
 */
#include "foundation/networking/network_item.h"

namespace Corvo::Common::GenericNetworking {

void NetworkItem::Initialize(int32_t newUniqueID, int32_t newTemplateID, const NetworkObjectRef& newData) {
    _uniqueID = newUniqueID;
    _templateID = newTemplateID;
    // A fresh object drops whatever an earlier initialisation had gathered.
    _data = std::make_shared<NetworkObject>();
    ReceiveUpdate(newData);
}

void NetworkItem::ReceiveUpdate(const NetworkObjectRef& newData) {
    // A null update merges nothing, yet the event below is still raised with it.
    _data->MergeFrom(newData.get(), /*allMaps=*/false);
    _receiveUpdateEvent.Invoke(newData);
}

}  // namespace Corvo::Common::GenericNetworking
