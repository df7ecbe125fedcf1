#pragma once

#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"

// The player's dodge: a short dash during which he cannot be damaged and cannot attack.
class Actor_Dodge : public ActorBehaviour {
public:
    using DodgeEvent = Corvo::Common::Utility::SecureEvent<>;

    bool dodging() const { return _dodging; }         // a dash is under way
    DodgeEvent& dodgeEvent() { return _dodgeEvent; }  // a dash starts

    // ---- Written by the dash (and by tests) -------------------------------------------------------
    void SetDodging(bool dodging) { _dodging = dodging; }

private:
    bool _dodging = false;
    DodgeEvent _dodgeEvent;
};
