/*
 * Turns an agent's position into joins and leaves, once per step. Three circle queries on the
 * ground plane share one result list, so each result is used up before the next query: the first
 * marks emergencies, the second joins regions, the third decides which joined ones stay. Regions
 * hear of it through AddAgent and RemoveAgent.
 */
#include "world/streaming/region_agent.h"

#include <algorithm>

#include "engine/physics/collider_2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_2d.h"
#include "engine/scene/game_object.h"
#include "ui/options/quality.h"
#include "world/streaming/region.h"
#include "world/streaming/region_utilities.h"

namespace Corvo::OpenWorld::RegionLoading {

namespace {
constexpr size_t kTypicalRegions = 16;  // found around one agent at once: a handful in practice
}  // namespace

void RegionAgent::Start() {
    _layerMask = engine::LayerMask::GetMask("Regions");
    found_.reserve(kTypicalRegions);
    foundRegions_.reserve(kTypicalRegions);
    leaving_.reserve(kTypicalRegions);
}

void RegionAgent::AdjustRadius(float amount) {
    _loadRadius += amount;
    _unloadRadius += amount;
}

void RegionAgent::Query(const engine::Vector2& at, float radius) {
    foundRegions_.clear();
    // The list is already cleared, so a radius of zero or less, or NaN, finds nothing: at a
    // level-of-detail distance of 5 the unload radius is -5 and every joined region is left.
    if (!(radius > 0)) return;
    engine::Physics2D::OverlapCircleAll(at, radius, found_, _layerMask);
    for (engine::Collider2D* footprint : found_)
        if (Region* region = footprint->gameObject().GetComponent<Region>()) foundRegions_.push_back(region);
}

void RegionAgent::Step() {
    _loadRadius = Quality::lodDistance() - kLoadRadiusBelowLod;
    _unloadRadius = _loadRadius + kUnloadBeyondLoad;
    _emergencyRadius = kEmergencyRadius;
    const engine::Vector2 at = RegionUtilities::WorldToRegionPoint(transform().position());

    if (RegionLoading::loadRegions()) {
        Query(at, _emergencyRadius);
        for (Region* region : foundRegions_) emergencyRegions_.insert(region);
        // Recorded before joining, so a region that starts loading in an emergency freezes time in its
        // first step.
        Query(at, _loadRadius);
        for (Region* region : foundRegions_) {
            if (_currentRegions.count(region)) continue;
            _currentRegions.insert(region);
            region->AddAgent(this);
        }
    }

    Query(at, _unloadRadius);
    leaving_.clear();
    // Collected first and left afterwards, because Leave erases from the set walked here.
    for (const engine::Ref<Region>& region : _currentRegions)
        if (!region ||
            std::find(foundRegions_.begin(), foundRegions_.end(), region.Get()) == foundRegions_.end())
            leaving_.push_back(region);
    for (const engine::Ref<Region>& region : leaving_) Leave(region);
}

void RegionAgent::Leave(const engine::Ref<Region>& region) {
    _currentRegions.erase(region);
    emergencyRegions_.erase(region);
    if (Region* alive = region.Get()) alive->RemoveAgent(this);
}

void RegionAgent::LeaveAll() {
    // A copy, so that the references passed to Leave outlive the erased set entries.
    leaving_.assign(_currentRegions.begin(), _currentRegions.end());
    for (const engine::Ref<Region>& region : leaving_) Leave(region);
    _currentRegions.clear();
    // Also drops marks on regions never joined: at a distance of 50 the load radius is 10, short
    // of the emergency radius of 20.
    emergencyRegions_.clear();
}

void RegionAgent::OnDisable() {
    LeaveAll();
}

void RegionAgent::OnDestroy() {
    LeaveAll();
}

}  // namespace Corvo::OpenWorld::RegionLoading
