#pragma once

#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"

// Moves an actor to a place and a facing without the move being seen as motion. Behaviours that hold
// a traversal, ability or camera state listen to its two events and drop or snap that state; many
// "may I start" tests refuse while `teleporting`.
class Actor_Teleport : public ActorBehaviour {
public:
    using TeleportEvent = Corvo::Common::Utility::SecureEvent<>;

    // ---- Queries ----------------------------------------------------------------------------------
    bool teleporting() const { return _teleporting; }
    TeleportEvent& teleportStartEvent() { return _teleportStartEvent; }  // target fixed, body not yet moved
    TeleportEvent& teleportEndEvent() { return _teleportEndEvent; }      // body, yaw and camera set

    // ---- Written by the teleport routine (and by tests) -------------------------------------------
    void SetTeleporting(bool teleporting) { _teleporting = teleporting; }

private:
    bool _teleporting = false;
    TeleportEvent _teleportStartEvent;
    TeleportEvent _teleportEndEvent;
};
