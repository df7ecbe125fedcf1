#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"

// An authored walkway of the crowd, placed in a region's sub-scene. Every few seconds it takes a
// body from the pool at a point of its path no player is near, walks its bodies round the path as a
// loop on the ground, and hands each back once it has been out ten seconds and no player is near.
// It creates and destroys no body; when it goes (with its region) its bodies go back to the pool.
class NPCRoute : public engine::Component {
public:
    static constexpr float kBodySeparation = 5;     // metres: no spawn this close to a body of the route
    static constexpr float kReturnAfter = 10;       // seconds out before a body may go back
    static constexpr float kRawTimeCap = 11;        // seconds: the time out stops counting past this
    static constexpr float kGroundRayLength = 100;  // metres
    static constexpr float kFollowRate = 24;        // per second: the share of the way to the ground point

    // ---- Queries ----------------------------------------------------------------------------------
    // Parallel, one entry per body out on this route: the body, its distance along the path (path
    // units) and its time out (seconds).
    const std::vector<engine::Ref<engine::GameObject>>& currentNPCs() const { return _currentNPCs; }
    const std::vector<float>& distanceTimes() const { return _distanceTimes; }
    const std::vector<float>& rawTimes() const { return _rawTimes; }
    float timeUntilSpawnFromPool() const { return _timeUntilSpawnFromPool; }  // seconds; below 0: trying

    // ---- Authoring --------------------------------------------------------------------------------
    // A path of no length cannot be walked: the route says so once, when it starts, and stays idle.
    void SetPath(engine::PathComponent* path) { _path = path; }
    void SetWalkSpeed(float metresPerSecond) { _walkSpeed = metresPerSecond; }
    void SetSpawnDistance(float metres) { _spawnDistance = metres; }
    void SetRaycastHeight(float metres) { _raycastHeight = metres; }

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;  // every body back to the pool

    void TrySpawn();
    void Walk(size_t index, float deltaTime);
    void RemoveAt(size_t index);
    bool PlayerWithin(const engine::Vector3& point, float metres) const;
    engine::Vector3 GroundPoint(const engine::Vector3& pathPoint) const;
    static float NextSpawnDelay();  // a whole 3, 4 or 5 seconds

    engine::Ref<engine::PathComponent> _path;
    float _walkSpeed = 1.4f;            // m/s along the path
    float _spawnDistance = 70;          // metres: a player this close counts as near
    float _raycastHeight = 4;           // metres above the path the ground is sought from
    float _timeUntilSpawnFromPool = 3;  // seconds
    bool _walkable = false;             // the path was there with a length when the route started

    std::vector<engine::Ref<engine::GameObject>> _currentNPCs;
    std::vector<float> _distanceTimes;  // path units, in [0, length)
    std::vector<float> _rawTimes;       // seconds, up to just past kRawTimeCap
};
