#pragma once

#include <memory>
#include <string>
#include <utility>

#include "foundation/networking/network_object.h"

namespace Corvo::Common::GenericNetworking {

// A custom message: its identifier picks the receivers at the other end.
class NetworkMessage {
public:
    explicit NetworkMessage(std::string newMessageID) : messageID(std::move(newMessageID)) {}
    std::string ToString() const { return messageID + ": " + parameters->ToString(); }

    std::string messageID;
    NetworkObjectRef parameters = std::make_shared<NetworkObject>();
};
using NetworkMessageRef = std::shared_ptr<NetworkMessage>;

}  // namespace Corvo::Common::GenericNetworking
