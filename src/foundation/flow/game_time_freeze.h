#pragma once

#include <string>

#include "foundation/events/secure_event.h"
#include "foundation/utility/group_request.h"

class GameTimeFreeze;

// Carries the token that was released.
class GameTimeFreezeEvent : public Corvo::Common::Utility::SecureEvent<GameTimeFreeze*> {};

// A request that game time stand still, held by whoever made it (pause, game menu, popups, the
// emergency load of a region). Make a fresh token each time time must stop, hand it to
// GameTime::AddTimeFreeze, and Destroy it when done. A token that goes out of scope releases itself.
class GameTimeFreeze : public GroupRequest<GameTimeFreeze, GameTimeFreezeEvent> {
public:
    explicit GameTimeFreeze(std::string tag = {});
    ~GameTimeFreeze();  // releases it first

    // Destroy() releases the token: the first call marks it destroyed and raises destroyEvent with
    // it; later calls do nothing (GroupRequest).

    const std::string& tag() const { return _tag; }  // debugging label; nothing depends on it

private:
    std::string _tag;
};
