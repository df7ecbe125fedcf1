#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "foundation/events/secure_event.h"
#include "foundation/utility/disableable_value.h"
#include "player/actor/actor_behaviour.h"

namespace engine {
class GameObject;
}
namespace Corvo::Common::GameEvents {
class GameEventInfo;
}
class Actor_Movement;
class CustomCharacterController;
class Actor_DeathReset;
class Actor_Player;
class CamBehav_PlayerNew;
class GravityFreeze;

// Moves an actor to a place and a facing without the move being seen as motion: the controller and
// its colliders go off, the body is placed, gravity is held while the regions around the players
// stream in, and everything comes back on. Behaviours that hold a traversal, ability or camera state
// listen to its two events and drop or snap that state; many "may I start" tests refuse while
// `teleporting`.
//
// Two roads: a direct teleport moves this actor alone; a teleport through the event places the beacon
// and raises the shared "teleport to object" game event, which every actor with this behaviour
// answers, so all players go together (a second player lands one metre beside the first).
//
// A teleport stopped before its end (the behaviour disabled or terminated, its object deactivated or
// destroyed) switches back on everything it switched off and clears its flag at once, so the actor
// is never left frozen and the next teleport is not refused.
class Actor_Teleport : public ActorBehaviour {
public:
    using TeleportEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kDelaySeconds = 0.1f;  // game seconds before a delayed teleport moves

    // Where a second player lands on a direct teleport. Beside: one metre from the target along the
    // yaw, so that two players sent to one place never share a spot (every road's default). Exact:
    // on the target itself, for a caller that has already put him beside his partner; adding the
    // metre there could put him back inside the partner.
    enum class SecondPlayerOffset { Beside, Exact };

    Actor_Teleport();
    ~Actor_Teleport() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetTeleportBeacon(engine::GameObject* beacon);  // a marker of this actor; detached at start-up
    // The older rig's orbit camera of this player, if any: after a teleport it looks along the new facing.
    void SetCameraBehaviour(CamBehav_PlayerNew* cameraBehaviour);

    // ---- Commands ---------------------------------------------------------------------------------
    // The public entry; `angle` is a yaw in degrees. Without `useEvent` this actor alone moves
    // (PerformTeleport). With it, every actor with this behaviour moves to the beacon, which is put
    // at the position and yaw first; `useDelay` and `offset` are not used on that road (each actor
    // answers the event, and a second player lands beside the first).
    void Teleport(const engine::Vector3& position, float angle, bool useEvent = false, bool useDelay = false,
                  SecondPlayerOffset offset = SecondPlayerOffset::Beside);
    // Starts the teleport routine; does nothing while one is set (during the delay, the move or the
    // region wait): a request then is dropped, not queued.
    void PerformTeleport(const engine::Vector3& position, float angle, bool useDelay,
                         SecondPlayerOffset offset = SecondPlayerOffset::Beside);

    // ---- Game-event handlers ----------------------------------------------------------------------
    // Object "Position" (a PositionData): its position and angle. A missing or other object: ignored.
    void TeleportToPositionReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    // Object "PositionObject" (a scene object; transforms travel as their objects): its world
    // position and yaw. A missing or other object: ignored.
    void TeleportToObjectReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);

    // ---- Queries ----------------------------------------------------------------------------------
    // From the moment the routine starts moving the actor until everything is switched back on.
    bool teleporting() const { return _teleporting; }
    TeleportEvent& teleportStartEvent() { return _teleportStartEvent; }  // target fixed, body not yet moved
    TeleportEvent& teleportEndEvent() { return _teleportEndEvent; }      // body, yaw and camera set
    engine::GameObject* teleportBeacon() const { return _teleportBeacon.Get(); }
    bool hasTeleportRoutine() const { return static_cast<bool>(_teleportRoutine); }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // caches the mover and the player
    void InitializeBehaviour(Actor* newActor) override;    // detaches the beacon, subscribes to the events
    void TerminateBehaviour() override;                    // ends a teleport under way; destroys the beacon

private:
    void OnDisable() override;  // ends a teleport under way

    engine::Routine TeleportRoutine(engine::Vector3 position, float angle, bool useDelay,
                                    SecondPlayerOffset offset);
    void SwitchOff();  // controller, colliders and snap off; gravity held
    void SwitchOn();   // everything SwitchOff did undone; safe to call when nothing is held
    void Abort();      // the routine stops before its end: stop it, switch on, clear the flags

    engine::Ref<engine::GameObject> _teleportBeacon;   // authored; destroyed when the behaviour terminates
    engine::Ref<CamBehav_PlayerNew> _cameraBehaviour;  // authored, optional: the older rig's orbit camera
    engine::Ref<Actor_Movement> _movement;             // sibling, cached; may be none
    engine::Ref<Actor_Player> _player;                 // sibling, cached; none on actors that are not players
    engine::Ref<Actor_DeathReset> _deathReset;         // sibling, cached; may be none
    engine::RoutineHandle _teleportRoutine;            // while set, every further request is dropped
    bool _teleporting = false;
    uint32_t _run = 0;         // numbers the runs; a stop moves it on, so a stopped run knows it
    uint32_t _startedRun = 0;  // the run the last start began
    TeleportEvent _teleportStartEvent;
    TeleportEvent _teleportEndEvent;

    // What a running teleport holds; released at its end or when it is stopped.
    std::unique_ptr<GravityFreeze> _gravityFreeze;                        // "Teleport"
    std::unique_ptr<Corvo::Common::Utility::Disabler> _colliderDisabler;  // "Teleport", on the mover
    engine::Ref<CustomCharacterController> _switchedOff;  // the controller we switched off, if any
};
