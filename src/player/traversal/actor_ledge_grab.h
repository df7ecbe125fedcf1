#pragma once

#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"

// Hanging from a ledge and climbing onto it. The grab runs as a routine: a grab, a hop up and the
// landing on top, each announced as it starts.
class Actor_LedgeGrab : public ActorBehaviour {
public:
    using LedgeEvent = Corvo::Common::Utility::SecureEvent<>;

    // ---- Queries ----------------------------------------------------------------------------------
    bool grabbing() const { return _grabbing; }               // the grab routine runs
    LedgeEvent& ledgeGrabEvent() { return _ledgeGrabEvent; }  // a grab starts
    LedgeEvent& hopUpEvent() { return _hopUpEvent; }          // the hop up starts
    LedgeEvent& landEvent() { return _landEvent; }            // landing on top after the hop

    // ---- Commands ---------------------------------------------------------------------------------
    void StopGrab() { _grabbing = false; }  // lets go of a grab in progress (a bounce pad throws him off)

    // ---- Written by the grab routine (and by tests) -----------------------------------------------
    void SetGrabbing(bool grabbing) { _grabbing = grabbing; }

private:
    bool _grabbing = false;
    LedgeEvent _ledgeGrabEvent;
    LedgeEvent _hopUpEvent;
    LedgeEvent _landEvent;
};
