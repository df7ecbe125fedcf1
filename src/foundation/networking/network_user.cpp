/*
 * Merges an update into the user's state before raising the event, even for a null update.
 */
#include "foundation/networking/network_user.h"

namespace Corvo::Common::GenericNetworking {

void NetworkUser::ReceiveUpdate(const NetworkObjectRef& newData) {
    _userData->MergeFrom(newData.get());
    _receiveUpdateEvent.Invoke(newData);
}

}  // namespace Corvo::Common::GenericNetworking
