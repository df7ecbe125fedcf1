#pragma once

#include "player/actor/actor_behaviour.h"

// The lead player's phone and its queue of calls. While a call is queued, rings or runs, the
// interaction holds back (and the pause menu does not open while one is queued or ringing).
class Actor_CellPhone : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool phoneQueued() const { return _phoneQueued; }            // the queue is not empty
    bool cellPhoneRinging() const { return _cellPhoneRinging; }  // a call could be answered now
    bool inPhoneCall() const { return _inPhoneCall; }            // a call's conversation runs

    // ---- Written by the phone (and by tests) ------------------------------------------------------
    void SetPhoneState(bool queued, bool ringing, bool inCall) {
        _phoneQueued = queued;
        _cellPhoneRinging = ringing;
        _inPhoneCall = inCall;
    }

private:
    bool _phoneQueued = false;
    bool _cellPhoneRinging = false;
    bool _inPhoneCall = false;
};
