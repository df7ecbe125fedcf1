/*
 * Runs one walkway: a countdown leads to a spawn attempt, and every frame each body out on the
 * route is moved along the path. Bodies are borrowed from NPCPool and handed back by Walk or, when
 * the route is destroyed, by OnDestroy. Three parallel lists hold the body, its distance and its
 * time out, so entries are added and removed in all three together.
 */
#include "world/crowds/npc_route.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "world/crowds/npc_pool.h"

float NPCRoute::NextSpawnDelay() {
    return static_cast<float>(NPCPool::random().Range(3, 6));
}

void NPCRoute::Start() {
    _timeUntilSpawnFromPool = NextSpawnDelay();
    const engine::PathComponent* path = _path.Get();
    _walkable = path && path->length() > 0;
    if (!_walkable)
        engine::Log::Error(
            "NPCRoute on {}: {}; no pedestrian walks this route. Give it a path of at "
            "least one segment.",
            gameObject().name(), path ? "its path has no length" : "it has no path");
}

void NPCRoute::Update() {
    if (!_walkable || !_path) return;
    const float deltaTime = engine::Time::deltaTime();
    // The countdown runs on to -1 and stays there, so while a spawn is refused TrySpawn runs again
    // each frame with a new random point.
    _timeUntilSpawnFromPool = engine::math::MoveTowards(_timeUntilSpawnFromPool, -1, deltaTime);
    if (_timeUntilSpawnFromPool < 0) TrySpawn();
    // Backwards, because Walk may remove the entry it is given, which shifts only the entries
    // already walked.
    for (size_t i = _currentNPCs.size(); i-- > 0;) Walk(i, deltaTime);
}

void NPCRoute::TrySpawn() {
    const engine::PathComponent& path = *_path;
    const float distance = NPCPool::random().Range(0.0f, path.length());
    const engine::Vector3 point = path.GetPointAtDistance(distance);
    // Returns before the timer is reset, as does the separation test below, so a refused point
    // costs one frame rather than a new delay of several seconds.
    if (PlayerWithin(point, _spawnDistance)) return;
    for (const engine::Ref<engine::GameObject>& npc : _currentNPCs)
        if (npc && glm::distance(npc->transform().position(), point) < kBodySeparation) return;
    _timeUntilSpawnFromPool = NextSpawnDelay();  // reset even when the pool has nothing to give
    engine::GameObject* npc = NPCPool::GrabFromPool();
    if (!npc) return;
    npc->transform().SetPosition(point);
    _currentNPCs.emplace_back(npc);
    _distanceTimes.push_back(distance);
    _rawTimes.push_back(0);
}

void NPCRoute::Walk(size_t index, float deltaTime) {
    engine::GameObject* npc = _currentNPCs[index].Get();
    if (!npc) {  // destroyed with the pool on the way back to the menu
        RemoveAt(index);
        return;
    }
    const engine::PathComponent& path = *_path;
    const float length = path.length();
    float& distance = _distanceTimes[index];
    // Wraps the walk into a loop: on a path of length 50, a step from 49.99 to 50.01 continues at
    // 0.01. A negative walk speed leaves a negative remainder, which the next line lifts back by
    // one length.
    distance = std::fmod(distance + deltaTime * _walkSpeed, length);
    if (distance < 0) distance += length;
    // Adding the length to a tiny negative remainder can round to the length itself; the clamp
    // keeps the distance strictly below it.
    distance = std::clamp(distance, 0.0f, std::nextafter(length, 0.0f));
    float& timeOut = _rawTimes[index];
    // kRawTimeCap lies above kReturnAfter, so a body that stopped counting still passes the return
    // test.
    if (timeOut < kRawTimeCap) timeOut += deltaTime;

    const engine::Vector3 ground = GroundPoint(path.GetPointAtDistance(distance));
    engine::Transform& body = npc->transform();
    // Covers a share of the remaining way, which smooths steps in the ground: at 60 frames a
    // second 24 / 60 = 0.4 of it. From 1/24 second upwards the share is capped at 1, so the body
    // never overshoots.
    body.SetPosition(glm::mix(body.position(), ground, std::min(1.0f, kFollowRate * deltaTime)));
    body.SetRotation(engine::math::YawRotation(engine::math::YawOf(path.GetDirectionAtDistance(distance))));

    if (timeOut > kReturnAfter && !PlayerWithin(body.position(), _spawnDistance)) {
        NPCPool::ReturnToPool(npc);
        // Has to stay last: the erase invalidates the distance and timeOut references taken above.
        RemoveAt(index);
    }
}

void NPCRoute::RemoveAt(size_t index) {
    _currentNPCs.erase(_currentNPCs.begin() + static_cast<std::ptrdiff_t>(index));
    _distanceTimes.erase(_distanceTimes.begin() + static_cast<std::ptrdiff_t>(index));
    _rawTimes.erase(_rawTimes.begin() + static_cast<std::ptrdiff_t>(index));
}

bool NPCRoute::PlayerWithin(const engine::Vector3& point, float metres) const {
    for (const engine::Ref<Actor>& player : Actor_Player::players())
        if (const Actor* actor = player.Get();
            actor && glm::distance(actor->transform().position(), point) < metres)
            return true;
    return false;
}

engine::Vector3 NPCRoute::GroundPoint(const engine::Vector3& pathPoint) const {
    engine::RaycastHit hit;
    // Starting above the path finds ground that rises over the line; with the default height of 4
    // the ray reaches 96 metres below it.
    const engine::Vector3 from = pathPoint + engine::Vector3(0, _raycastHeight, 0);
    if (engine::Physics::Raycast(from, engine::Vector3(0, -1, 0), hit, kGroundRayLength,
                                 engine::LayerMask::GetMask("Ground")))
        return hit.point;
    return pathPoint;  // over a hole: the path line itself
}

void NPCRoute::OnDestroy() {
    for (const engine::Ref<engine::GameObject>& npc : _currentNPCs)
        if (engine::GameObject* live = npc.Get()) NPCPool::ReturnToPool(live);
    _currentNPCs.clear();
    _distanceTimes.clear();
    _rawTimes.clear();
}
