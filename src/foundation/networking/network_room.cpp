/*
 * Keeps a room's user list in step with joins and leaves, changing the list before raising the
 * matching event so that listeners see the new membership.
 */
#include "foundation/networking/network_room.h"

#include <algorithm>

#include "foundation/networking/network_user.h"

namespace Corvo::Common::GenericNetworking {

NetworkUserRef NetworkRoom::GetUserByID(int32_t id) const {
    if (!roomUsers) return nullptr;
    // Null entries are skipped, since UserJoin appends whatever it is given.
    for (const NetworkUserRef& user : *roomUsers)
        if (user && user->userID() == id) return user;
    return nullptr;
}

void NetworkRoom::UserJoin(const NetworkUserRef& user) {
    if (!roomUsers) roomUsers = std::make_shared<std::vector<NetworkUserRef>>();
    roomUsers->push_back(user);
    userJoinEvent.Invoke(user);
}

void NetworkRoom::UserLeave(const NetworkUserRef& user) {
    if (roomUsers) {
        // Compares the pointers, not the user ids, so another object with the same id stays
        // listed.
        const auto it = std::find(roomUsers->begin(), roomUsers->end(), user);
        if (it != roomUsers->end()) roomUsers->erase(it);
    }
    userLeaveEvent.Invoke(user);
}

}  // namespace Corvo::Common::GenericNetworking
