#pragma once

#include <string>

#include "foundation/events/secure_event.h"

class GameTimeFreeze;

// Carries the token that was released.
class GameTimeFreezeEvent : public Corvo::Common::Utility::SecureEvent<GameTimeFreeze*> {};

// A request that game time stand still, held by whoever made it (pause, game menu, popups, the
// emergency load of a region). Make a fresh token each time time must stop, hand it to
// GameTime::AddTimeFreeze, and Destroy it when done. A token that goes out of scope releases itself.
class GameTimeFreeze {
public:
    explicit GameTimeFreeze(std::string tag = {});
    ~GameTimeFreeze();
    GameTimeFreeze(const GameTimeFreeze&) = delete;  // game time holds tokens by address
    GameTimeFreeze& operator=(const GameTimeFreeze&) = delete;

    // Releases the token: the first call marks it destroyed and raises destroyEvent with it; later
    // calls do nothing.
    void Destroy();

    bool destroyed() const { return _destroyed; }
    const std::string& tag() const { return _tag; }  // debugging label; nothing depends on it
    GameTimeFreezeEvent& destroyEvent() { return _destroyEvent; }

private:
    bool _destroyed = false;
    GameTimeFreezeEvent _destroyEvent;
    std::string _tag;
};
