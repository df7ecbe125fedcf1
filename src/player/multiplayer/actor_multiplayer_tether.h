#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/ui/sprite.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"

class Actor_Movement;
class Actor_Player;
class Actor_Teleport;
class GravityFreeze;
class MovementSource;
class Waypoint;

// Keeps the second player near the lead player, around whom the world streams and the views are
// tied. On the second player it measures the horizontal distance to the lead player every frame:
// in the warning band his view shows a waypoint on the lead player; at the teleport radius or beyond
// his view fades out, he is held, teleported to a free spot beside the lead player and faded back
// in. On the lead player, or with one player, it only makes sure no waypoint remains.
//
// A tether teleport stopped before its end (the behaviour disabled or terminated, its object
// deactivated or destroyed) lets go of the hold at once and fades the view back in if it was faded
// out, so the second player is never left frozen behind a black screen.
class Actor_MultiplayerTether : public ActorBehaviour {
public:
    enum class DistanceState : int32_t { Normal = 0, Warning = 1, TooFar = 2 };
    using TetherEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kFadeSeconds = 0.3f;  // game seconds each fade is waited for

    Actor_MultiplayerTether();
    ~Actor_MultiplayerTether() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetWarningRadius(float metres) { _warningRadius = metres; }
    void SetTeleportRadius(float metres) { _teleportRadius = metres; }
    void SetSprites(engine::Sprite* jorySprite, engine::Sprite* joryArrow);  // the waypoint's icon and arrow

    // ---- Queries ----------------------------------------------------------------------------------
    DistanceState distanceState() const { return _distanceState; }  // the band of the last measurement
    // Raised as a tether teleport begins: traversal and abilities drop what they hold.
    TetherEvent& tetherEvent() { return _tetherEvent; }
    // The band of the horizontal distance (x and z) to the lead player; Normal without one.
    DistanceState GetDistanceState() const;
    // The landing spot beside the lead player: the first free side of right, left, behind and in
    // front, 1.5 m out; 3 m above him when all four are walled. This actor's own place without a lead.
    engine::Vector3 FindSafeTeleportPosition() const;
    const std::shared_ptr<Waypoint>& waypoint() const { return _waypoint; }  // none outside the warning band
    bool tethering() const { return static_cast<bool>(_teleportRoutine); }   // a tether teleport runs

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // caches the player, teleport and mover
    void UpdateBehaviour() override;     // measures, shows the waypoint, starts the pull-back
    void TerminateBehaviour() override;  // removes the waypoint; ends a pull-back under way

private:
    void OnDisable() override;  // ends a pull-back under way

    bool Applies() const;
    void ShowWaypoint(const engine::Vector3& leadPosition);
    void RemoveWaypoint();
    engine::Routine TeleportRoutine();
    void Release();  // hold let go, view faded back in if it was out; the routine forgotten
    void Abort();    // the routine stops before its end

    float _warningRadius = 20;   // metres, authored
    float _teleportRadius = 30;  // metres, authored
    engine::Ref<engine::Sprite> _jorySprite;
    engine::Ref<engine::Sprite> _joryArrow;
    engine::Ref<Actor_Player> _player;
    engine::Ref<Actor_Teleport> _teleport;
    engine::Ref<Actor_Movement> _movement;
    std::shared_ptr<Waypoint> _waypoint;              // shared with the active waypoints while shown
    std::unique_ptr<MovementSource> _movementSource;  // "Tether": the hold of a running pull-back
    std::unique_ptr<GravityFreeze> _gravityFreeze;    // "Tether"
    engine::RoutineHandle _teleportRoutine;
    bool _fadedOut = false;  // the view was faded to black and not yet back
    uint32_t _run = 0;       // numbers the pull-backs; a stop moves it on, so a stopped run knows it
    DistanceState _distanceState = DistanceState::Normal;
    TetherEvent _tetherEvent;
};
