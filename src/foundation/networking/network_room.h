#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/networking/network_events.h"
#include "foundation/networking/network_object.h"

namespace Corvo::Common::GenericNetworking {

using NetworkUserList = std::shared_ptr<std::vector<NetworkUserRef>>;

// A room of a networked game, made by the transport adapter. Its user list is the adapter's own
// list, shared; a join before the adapter has given one starts a list of the room's own.
class NetworkRoom {
public:
    NetworkRoom(int32_t newRoomID, std::string newRoomName)
        : roomID(newRoomID), roomName(std::move(newRoomName)) {}

    NetworkUserRef GetUserByID(int32_t id) const;  // the first with that id, or none
    void SetUsers(NetworkUserList users) { roomUsers = std::move(users); }
    void UserJoin(const NetworkUserRef& user);  // appends, then raises userJoinEvent
    void UserLeave(
        const NetworkUserRef& user);  // removes the first occurrence if any, then raises userLeaveEvent

    UserEvent userJoinEvent;
    UserEvent userLeaveEvent;
    int32_t roomID;
    std::string roomName;
    NetworkUserList roomUsers;  // joining order; none until SetUsers or the first join
    NetworkObject publicParameters;
    NetworkObject privateParameters;
};

}  // namespace Corvo::Common::GenericNetworking
