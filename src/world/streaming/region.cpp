#include "world/streaming/region.h"

#include "engine/core/log.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scenes.h"
#include "foundation/flow/game_time.h"
#include "foundation/utility/coroutine_runner.h"
#include "world/streaming/region_agent.h"

namespace Corvo::OpenWorld::RegionLoading {

using Common::Utility::CoroutineRunner;

void Region::Start() {
    _currentAgents.clear();
    _loadState = LoadState::Unloaded;
    TransferPolygonToCollider();
}

void Region::OnDestroy() {
    _emergencyFreeze.reset();
    _currentAgents.clear();
    // Nobody can join a destroyed region again, so what it brought in goes. A load still running
    // unloads when it ends (see the load routine); an unload running finishes by itself.
    if (_loadState == LoadState::Loaded) CoroutineRunner::RunCoroutine(UnloadRegionRoutine(this, _sceneName));
}

// ---- footprint -----------------------------------------------------------------------------------

void Region::TransferPolygonToCollider() {
    auto* polygon = gameObject().GetComponent<engine::PolygonCollider2D>();
    if (!polygon) polygon = gameObject().AddComponent<engine::PolygonCollider2D>();
    // The ground-plane shape sits at the object's (x, height); each vertex is given relative to
    // that, so the footprint is the outline's own ground-plane points whatever the object's height.
    const engine::Vector3 origin = transform().position();
    std::vector<engine::Vector2> vertices;
    vertices.reserve(polygonPoints_.size());
    for (const engine::Vector3& point : polygonPoints_) {
        const engine::Vector3 world = transform().TransformPoint(point);
        vertices.emplace_back(world.x - origin.x, world.z - origin.y);
    }
    polygon->SetPoints(vertices);
}

void Region::RemoveCollider() {
    if (auto* polygon = gameObject().GetComponent<engine::PolygonCollider2D>()) engine::Destroy(polygon);
}

// ---- agents --------------------------------------------------------------------------------------

void Region::AddAgent(RegionAgent* agent) {
    if (agent) _currentAgents.insert(agent);
    CheckState();
}

void Region::RemoveAgent(RegionAgent* agent) {
    if (agent) _currentAgents.erase(agent);
    CheckState();
}

void Region::CheckState() {
    if (_loadState == LoadState::Unloaded && !_currentAgents.empty())
        CoroutineRunner::RunCoroutine(LoadRegionRoutine(this, _sceneName));
    else if (_loadState == LoadState::Loaded && _currentAgents.empty())
        CoroutineRunner::RunCoroutine(UnloadRegionRoutine(this, _sceneName));
}

bool Region::AnAgentInEmergency() {
    const engine::Ref<Region> self(this);
    for (const engine::Ref<RegionAgent>& agent : _currentAgents)
        if (agent && agent->emergencyRegions().count(self)) return true;
    return false;
}

// ---- routines ------------------------------------------------------------------------------------

engine::Routine Region::LoadRegionRoutine(engine::Ref<Region> self, std::string sceneName) {
    RegionLoading::regionsCurrentlyLoading().insert(self);
    self->_loadState = LoadState::Loading;
    const engine::AsyncOperationPtr load = engine::Scenes::LoadSceneAsync(sceneName);
    // Waiting on a load that never began would keep the world busy, and time frozen, for good.
    if (!load)
        engine::Log::Error(
            "Region \"{}\": its sub-scene \"{}\" could not be loaded; the region counts as loaded, with "
            "nothing in it.",
            self->gameObject().name(), sceneName);
    for (;;) {
        Region* region = self.Get();
        if (!load || load->isDone()) {
            if (region) region->_loadState = LoadState::Loaded;
            RegionLoading::regionsCurrentlyLoading().erase(self);
            if (!region) {
                // Destroyed while loading: no agent can hold it any more.
                if (load) CoroutineRunner::RunCoroutine(UnloadRegionRoutine(self, sceneName));
                co_return;
            }
            region->_emergencyFreeze.reset();
            region->CheckState();
            co_return;
        }
        if (region && !region->_emergencyFreeze && region->AnAgentInEmergency()) {
            region->_emergencyFreeze = std::make_unique<GameTimeFreeze>("Emergency load");
            GameTime::AddTimeFreeze(*region->_emergencyFreeze);
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine Region::UnloadRegionRoutine(engine::Ref<Region> self, std::string sceneName) {
    RegionLoading::regionsCurrentlyLoading().insert(self);
    if (Region* region = self.Get()) region->_loadState = LoadState::Unloading;
    // A sub-scene that never came in (its load failed) has nothing to unload.
    const engine::AsyncOperationPtr unload =
        engine::Scenes::GetSceneByName(sceneName) ? engine::Scenes::UnloadSceneAsync(sceneName) : nullptr;
    for (;;) {
        if (!unload || unload->isDone()) {
            Region* region = self.Get();
            if (region) region->_loadState = LoadState::Unloaded;
            RegionLoading::regionsCurrentlyLoading().erase(self);
            if (region) region->CheckState();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace Corvo::OpenWorld::RegionLoading
