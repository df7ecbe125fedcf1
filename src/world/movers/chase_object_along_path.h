#pragma once

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
}
class CheckPointSet;
class MoveAlongPath;

// A pursuit: something flees along a path carried by a path mover, speeding up as any player closes
// in on it (past its authored top factor once closer than a metre) and easing back to its own speed
// when nobody is near. A player who falls too far behind makes the course's checkpoint set respawn
// the players, and the flight resumes a little past the last checkpoint reached.
//
// Put it on the object the mover carries: distances are measured from its own position.
class ChaseObjectAlongPath : public engine::Component {
public:
    static constexpr float kEaseBackRate = 1;  // m/s per second back toward the start speed

    // ---- Commands ---------------------------------------------------------------------------------
    void Activate();           // the chase routine on and the waypoint shown; nothing while on
    void Deactivate();         // the routine off and the waypoint hidden; nothing while off
    void Respawn();            // the set's respawn: the mover restarted at the saved distance
    void CheckPointReached();  // the saved distance becomes just past the checkpoint reached

    // ---- Queries ----------------------------------------------------------------------------------
    bool active() const;                            // the chase routine runs
    float speedMult() const { return _speedMult; }  // the mover's speed it sets, m/s
    float savedDist() const { return _savedDist; }
    bool speedingUp() const { return _speedingUp; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetDistances(float minDistance, float maxDistance);  // metres
    void SetMaxSpeedMult(float factor) { _maxSpeedMult = factor; }
    void SetPathMover(MoveAlongPath* mover);
    void SetCheckpointSet(CheckPointSet* set);  // may be none: falling behind then does nothing
    void SetWaypoint(engine::GameObject* waypoint);

private:
    void Start() override;  // takes the mover's speed, listens to the set and the mover, Activate
    engine::Routine ChaseRoutine();
    float SpeedWhenNear(float distance) const;

    float _minDistance = 10;  // metres: closer than this speeds it up
    float _maxDistance = 40;  // metres: farther than this respawns the players
    float _maxSpeedMult = 2;  // the speed factor reached at 1 m
    engine::Ref<MoveAlongPath> _pathMover;
    engine::Ref<CheckPointSet> _checkpointSet;
    engine::Ref<engine::GameObject> _waypoint;  // may be none
    float _speedMult = 0;                       // m/s
    float _startSpeed = 0;                      // m/s, the mover's own at start
    float _curDist = 0;                         // metres to the player looked at last
    float _savedDist = 0;                       // path distance to resume from
    bool _speedingUp = false;
    engine::RoutineHandle _chaseRoutine;
};
