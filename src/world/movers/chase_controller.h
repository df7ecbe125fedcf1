#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

namespace engine {
class GameObject;
}
namespace Corvo::Common::GameEvents {
class GameEventInfo;
}
class Actor;
class PathObject;

// A speed that applies while the lead player is between two distances behind the runner.
struct ChaseSpeed {
    float speed = 0;                      // m/s
    engine::Vector2 distanceRange{0, 0};  // x: nearest, y: farthest, path metres behind the runner
};

// A point of the chase the players can restart from once they have reached it.
struct ChaseCheckpoint {
    float checkpointDistance = 0;                         // the players' path distance that reaches it
    float resetPathDistance = 0;                          // where the runner restarts
    engine::Ref<engine::GameObject> playerResetPosition;  // where the players restart, with its yaw
};

// Trigger lists tied to a distance along the chase path: `events` run once the runner passes it,
// `resetEvents` when a reset takes the runner back before it, after which it fires again.
struct ChaseEventPoint {
    float pathDistance = 0;
    Corvo::Common::GameEvents::GameEventTriggerList events;
    Corvo::Common::GameEvents::GameEventTriggerList resetEvents;
    bool triggered = false;
};

// A runner that stays ahead of the lead player along an authored path. Its speed follows how far the
// player has fallen behind along the path (the first matching band), it runs very fast when the
// player is close or has got ahead of it, and a player too far behind resets the chase to the last
// checkpoint reached, teleporting every player back. The runner's distance lives in a PathObject;
// the runner itself is placed from that distance by another component.
//
// The chase waits until it is started (StartChase or the shared chase-start event) and ends for good
// once the runner is within a metre of the path's end; it then slows to rest.
class ChaseController : public engine::Component {
public:
    static constexpr float kVeryCloseDistance = 5;    // metres in the ground plane
    static constexpr float kSampleStep = 10;          // path metres between player samples
    static constexpr float kBandMargin = 0.01f;       // metres kept off each band's ends
    static constexpr float kSpeedSmoothTime = 0.25f;  // seconds
    static constexpr float kEndMargin = 1;            // metres before the path's end

    // ---- Commands ---------------------------------------------------------------------------------
    void StartChase() { _chaseActive = true; }
    // The runner back to the current checkpoint's reset distance (the first checkpoint before any is
    // reached), at rest; event points now ahead of it re-armed with their reset lists run; every
    // player teleported to the checkpoint's reset position.
    void ResetChase();
    void CheckCheckpoints(float playerDistance);
    void CheckEventPoints();

    // ---- Queries ----------------------------------------------------------------------------------
    // The path distance of the path vertex nearest the player in the ground plane, among vertices
    // sampled every 10 path metres; 0 when the chase has no path.
    float GetPlayerDistanceOnPath(const Actor& player) const;
    bool IsVeryClose(const Actor& player) const;  // within 5 m of the runner in the ground plane
    bool chaseActive() const { return _chaseActive; }
    bool reachedEnd() const { return _reachedEnd; }
    float targetSpeed() const { return _targetSpeed; }            // m/s
    float currentSpeed() const { return _currentSpeed; }          // m/s
    int32_t checkpointIndex() const { return _checkpointIndex; }  // -1 before any is reached
    const std::vector<ChaseEventPoint>& eventPoints() const { return _eventPoints; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetPathObject(PathObject* pathObject);
    void SetChaseObject(engine::GameObject* runner);
    void SetFailDistance(float metres) { _failDistance = metres; }
    void SetChaseSpeeds(std::vector<ChaseSpeed> speeds) { _chaseSpeeds = std::move(speeds); }
    void SetVeryFastSpeed(float metresPerSecond) { _veryFastSpeed = metresPerSecond; }
    void SetCheckpoints(std::vector<ChaseCheckpoint> checkpoints) { _checkpoints = std::move(checkpoints); }
    void SetEventPoints(std::vector<ChaseEventPoint> points) { _eventPoints = std::move(points); }

private:
    void Start() override;        // listens to the shared chase events; the runner to the path's start
    void Update() override;       // the chase step, for the lead player
    void FixedUpdate() override;  // the speed eased toward the target; the runner advanced
    void StartReceived(const Corvo::Common::GameEvents::GameEventInfo&) { StartChase(); }
    void ResetReceived(const Corvo::Common::GameEvents::GameEventInfo&) { ResetChase(); }
    bool Usable() const;  // has a path object with a path and a runner

    engine::Ref<PathObject> _pathObject;           // the runner's distance along the chase path
    engine::Ref<engine::GameObject> _chaseObject;  // the runner
    float _failDistance = 40;                      // metres behind that reset the chase
    std::vector<ChaseSpeed> _chaseSpeeds;          // in priority order
    float _veryFastSpeed = 15;                     // m/s
    std::vector<ChaseCheckpoint> _checkpoints;
    std::vector<ChaseEventPoint> _eventPoints;

    bool _chaseActive = false;
    float _targetSpeed = 0;           // m/s
    float _currentSpeed = 0;          // m/s
    float _currentSpeedVelocity = 0;  // the smoothing's own rate, m/s per second
    int32_t _checkpointIndex = -1;
    bool _reachedEnd = false;
    engine::LogOnce _noCheckpoint;  // a reset with no checkpoint to go to
};
