#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/manager_state.h"

namespace engine {

// A user of the Xbox One user service: its id (0 names nobody) and its online id, the text the
// service gives ("<null>" while it has none).
struct XboxUser {
    uint64_t id = 0;
    std::string onlineId;

    friend bool operator==(const XboxUser&, const XboxUser&) = default;
};

// The Xbox One user service of the current runtime, as far as the game asks it: who is signed in,
// and a user by id. Nothing here notifies anyone; the target wires the service's sign-in, sign-out
// and pairing notifications to the user-engagement feature's handlers, and tests call those
// handlers after changing the users here. Empty in every new runtime.
class XboxUsers {
public:
    // ---- Commands (the target's own state; tests and the runner) --------------------------------
    static void SignIn(const XboxUser& user);  // adds the user, or replaces the one with its id
    static void SignOut(uint64_t id);          // an unknown id is ignored

    // ---- Queries ----------------------------------------------------------------------------------
    static const XboxUser* FindUser(uint64_t id);  // the signed-in user with that id, or none
    static bool AnyoneSignedIn();
    static const std::vector<XboxUser>& signedIn() { return state->_signedIn; }  // in sign-in order

private:
    struct State {
        std::vector<XboxUser> _signedIn;
    };
    static ManagerState<State> state;
};

}  // namespace engine
