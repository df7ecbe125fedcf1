/*
 * Keeps the signed-in users in one vector in the runtime's state, searched from the front by id.
 * Signing in replaces a matching entry in place, so an id occurs at most once and lookups may stop
 * at the first match.
 */
#include "engine/targets/xbox_users.h"

#include <algorithm>

namespace engine {

ManagerState<XboxUsers::State> XboxUsers::state;

void XboxUsers::SignIn(const XboxUser& user) {
    for (XboxUser& known : state->_signedIn)
        if (known.id == user.id) {
            known = user;
            return;
        }
    state->_signedIn.push_back(user);
}

void XboxUsers::SignOut(uint64_t id) {
    std::erase_if(state->_signedIn, [id](const XboxUser& user) { return user.id == id; });
}

const XboxUser* XboxUsers::FindUser(uint64_t id) {
    const auto it = std::find_if(state->_signedIn.begin(), state->_signedIn.end(),
                                 [id](const XboxUser& user) { return user.id == id; });
    // Points into the vector, so a later sign-in or sign-out can leave it dangling.
    return it == state->_signedIn.end() ? nullptr : &*it;
}

bool XboxUsers::AnyoneSignedIn() {
    return !state->_signedIn.empty();
}

}  // namespace engine
