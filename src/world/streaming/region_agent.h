#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "world/streaming/region_loading.h"

namespace engine {
class Collider2D;
}

namespace Corvo::OpenWorld::RegionLoading {

// A point around which the world must be present (on every player's root object, and under each
// camera rig for conversations that ask for it). Every frame it works out its radii from the
// level-of-detail distance, joins the regions whose footprints came within its load radius and
// leaves those that fell beyond its unload radius; the 30 m between the two keep a walk along a
// boundary from loading and unloading a region over and over. A region found within the emergency
// radius stops game time while it loads.
//
// While region joining is switched off (RegionLoading::loadRegions) the agent neither joins nor
// records emergencies, but still leaves. Switched off or destroyed, it leaves every region; switched
// on again, its first step joins afresh what lies around it.
class RegionAgent : public engine::Component {
public:
    static constexpr float kLoadRadiusBelowLod = 40;  // metres: load radius = level-of-detail distance - 40
    static constexpr float kUnloadBeyondLoad = 30;    // metres: unload radius = load radius + 30
    static constexpr float kEmergencyRadius = 20;     // metres

    // ---- Queries ----------------------------------------------------------------------------------
    // Metres, as the last step (or AdjustRadius since) left them; 0 before the first step.
    float loadRadius() const { return _loadRadius; }
    float unloadRadius() const { return _unloadRadius; }
    float emergencyRadius() const { return _emergencyRadius; }
    const RegionSet& currentRegions() const { return _currentRegions; }  // joined
    // Found within the emergency radius since last dropped (a region leaves only when the agent
    // leaves it).
    const RegionSet& emergencyRegions() const { return emergencyRegions_; }

    // ---- Commands ---------------------------------------------------------------------------------
    // Adds `amount` metres to the load and unload radius until the next step recomputes them.
    void AdjustRadius(float amount);
    // The per-frame step (every frame while the agent is active and enabled): radii, then the
    // emergency, load and unload queries around the agent's ground-plane point.
    void Step();

private:
    void Start() override;
    void Update() override { Step(); }
    void OnDisable() override;
    void OnDestroy() override;

    void LeaveAll();
    // The regions whose footprints the circle touches, into foundRegions_; none for a radius of 0 or
    // less (a level-of-detail distance under 40 m loads nothing around the agent).
    void Query(const engine::Vector2& at, float radius);
    void Leave(const engine::Ref<Region>& region);

    float _loadRadius = 0;       // metres
    float _unloadRadius = 0;     // metres
    float _emergencyRadius = 0;  // metres
    RegionSet _currentRegions;
    RegionSet emergencyRegions_;
    int _layerMask = 0;  // "Regions", looked up at start

    // Per-step storage, reused so that a steady step allocates nothing.
    std::vector<engine::Collider2D*> found_;
    std::vector<Region*> foundRegions_;
    std::vector<engine::Ref<Region>> leaving_;
};

}  // namespace Corvo::OpenWorld::RegionLoading
