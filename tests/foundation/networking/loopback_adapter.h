#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/time.h"
#include "foundation/networking/networking.h"

namespace networking_test {

namespace net = Corvo::Common::GenericNetworking;

// A transport adapter that never leaves the process: it answers the facade's requests at once,
// inside their listeners, from a room list of its own, and keeps every message sent with the game
// time it left. Custom messages can come back as incoming ones (`echo`).
class LoopbackAdapter {
public:
    struct Sent {
        std::string messageID;
        float gameTime;
    };

    LoopbackAdapter() {
        net::Networking::sendConnectRequestEvent().AddListener([this] {
            requests.push_back("connect");
            net::Networking::connectResponseEvent().Invoke(localUser);
        });
        net::Networking::sendRoomListRequestEvent().AddListener([this] {
            requests.push_back("room list");
            net::Networking::roomListResponseEvent().Invoke(rooms);
        });
        net::Networking::sendRoomJoinRequestEvent().AddListener([this](const net::NetworkRoomRef& room) {
            requests.push_back("join " + room->roomName);
            room->SetUsers(std::make_shared<std::vector<net::NetworkUserRef>>(1, localUser));
            net::Networking::joinRoomResponseEvent().Invoke(room);
        });
        net::Networking::sendCustomRequestEvent().AddListener([this](const net::NetworkMessageRef& message) {
            requests.push_back("custom " + message->messageID);
            sent.push_back({message->messageID, engine::Time::time()});
            if (echo) net::Networking::customMessageResponseEvent().Invoke(message);
        });
    }

    // The transport's side of the session ending.
    void LeaveRoom() { net::Networking::leaveRoomResponseEvent().Invoke(); }
    void Disconnect(const std::string& reason) { net::Networking::disconnectResponseEvent().Invoke(reason); }
    void Receive(const net::NetworkMessageRef& message) {
        net::Networking::customMessageResponseEvent().Invoke(message);
    }

    std::vector<std::string> SentIDs() const {
        std::vector<std::string> ids;
        for (const Sent& s : sent) ids.push_back(s.messageID);
        return ids;
    }

    net::NetworkUserRef localUser = std::make_shared<net::NetworkUser>(7, "Local");
    std::vector<net::NetworkRoomRef> rooms{std::make_shared<net::NetworkRoom>(1, "Lobby"),
                                           std::make_shared<net::NetworkRoom>(2, "Arena")};
    bool echo = false;
    std::vector<std::string> requests;  // in the order the facade raised them
    std::vector<Sent> sent;
};

inline net::NetworkMessageRef Message(std::string id) {
    return std::make_shared<net::NetworkMessage>(std::move(id));
}

}  // namespace networking_test
