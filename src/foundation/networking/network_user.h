#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/networking/network_events.h"
#include "foundation/networking/network_object.h"

namespace Corvo::Common::GenericNetworking {

// A user of a networked game, made by the transport adapter; its state accumulates from updates.
class NetworkUser {
public:
    NetworkUser(int32_t newUserID, std::string newUserName)
        : _userID(newUserID), _userName(std::move(newUserName)) {}

    void CheckIsLead(int32_t leadID) { _isLead = leadID == _userID; }
    void CheckIsMe(int32_t meID) { _isMe = meID == _userID; }
    // Merges every map of `newData` into userData (nested values shared), then raises the event.
    void ReceiveUpdate(const NetworkObjectRef& newData);
    void LeaveRoom() { _userID = -1; }

    int32_t userID() const { return _userID; }  // -1 once the user has left a room
    const std::string& userName() const { return _userName; }
    bool isMe() const { return _isMe; }
    bool isLead() const { return _isLead; }
    const NetworkObject& userData() const { return *_userData; }
    NetworkObjectEvent& receiveUpdateEvent() { return _receiveUpdateEvent; }

private:
    NetworkObjectEvent _receiveUpdateEvent;
    int32_t _userID;
    std::string _userName;
    bool _isMe = false;
    bool _isLead = false;
    NetworkObjectRef _userData = std::make_shared<NetworkObject>();
};

}  // namespace Corvo::Common::GenericNetworking
