#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "foundation/flow/game_time_freeze.h"
#include "world/streaming/region_loading.h"

namespace Corvo::OpenWorld::RegionLoading {

// One streamed area of the world scene: an additive sub-scene with the area's content, loaded
// while at least one region agent has joined the region and unloaded when the last one has left,
// and a footprint on the ground plane by which the agents find it. The region's object is on the
// physics layer "Regions".
//
// While the sub-scene loads and an agent has the region among its emergency regions, game time
// stands still ("Emergency load"). The load and unload routines run on the routine host, never on
// the region's object, so they finish even when the world scene goes under them; a region destroyed
// while its sub-scene is in (or still coming in) unloads it.
class Region : public engine::Component {
public:
    enum class LoadState : int32_t { Loading = 0, Loaded = 1, Unloading = 2, Unloaded = 3 };

    // ---- Authoring (set before the region starts) -------------------------------------------------
    const std::string& sceneName() const { return _sceneName; }
    void SetSceneName(std::string sceneName) { _sceneName = std::move(sceneName); }
    // The footprint's outline in the object's local space, in order and closed back to the first;
    // only x and z count. A 10 m square around the object until set.
    const std::vector<engine::Vector3>& polygonPoints() const { return polygonPoints_; }
    void SetPolygonPoints(std::vector<engine::Vector3> points) { polygonPoints_ = std::move(points); }

    // ---- State ------------------------------------------------------------------------------------
    LoadState loadState() const { return _loadState; }  // Unloaded until the first agent joins
    const RegionAgentSet& currentAgents() const { return _currentAgents; }
    bool holdsEmergencyFreeze() const { return _emergencyFreeze != nullptr; }

    // ---- Footprint --------------------------------------------------------------------------------
    // Builds the footprint from the outline on this object's ground-plane polygon (made when there is
    // none): it lies where the outline's points, placed by the object's transform, fall on the
    // ground plane (world x, z). Runs when the region starts.
    void TransferPolygonToCollider();
    // Removes the footprint, at the end of the frame.
    void RemoveCollider();

    // ---- Agents -----------------------------------------------------------------------------------
    // Each adds or removes the agent (once) and then loads or unloads the sub-scene as the agents
    // now ask; a change during a load or unload takes effect when that ends.
    void AddAgent(RegionAgent* agent);
    void RemoveAgent(RegionAgent* agent);

private:
    void Start() override;
    void OnDestroy() override;

    void CheckState();
    bool AnAgentInEmergency();
    // One step per frame; `self` reads as empty once the region is destroyed.
    static engine::Routine LoadRegionRoutine(engine::Ref<Region> self, std::string sceneName);
    static engine::Routine UnloadRegionRoutine(engine::Ref<Region> self, std::string sceneName);

    std::string _sceneName;  // the additive sub-scene
    std::vector<engine::Vector3> polygonPoints_ = {{5, 0, 5}, {5, 0, -5}, {-5, 0, -5}, {-5, 0, 5}};
    RegionAgentSet _currentAgents;                     // the agents that have joined
    std::unique_ptr<GameTimeFreeze> _emergencyFreeze;  // held while loading in an emergency
    LoadState _loadState = LoadState::Unloaded;
};

}  // namespace Corvo::OpenWorld::RegionLoading
