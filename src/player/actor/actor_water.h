#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/object.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/actor/water_zone.h"

// An actor's contact with water: the shallow zones it stands in and how strongly they slow it.
// Reset zones never count as being in water.
class Actor_Water : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool inWater() const { return FirstZone() != nullptr; }
    // Raised when the character has been put back on land after falling into a reset zone.
    Corvo::Common::Utility::SecureEvent<>& fallResetEvent() { return _fallResetEvent; }
    // Speed factor: the `thiccness` of the first zone entered that the actor is still in, else 1.
    float waterThiccness() const {
        const WaterZone* zone = FirstZone();
        return zone ? zone->thiccness() : 1.0f;
    }

    // ---- Zones (the water zones call these) -------------------------------------------------------
    void RegisterWaterZone(WaterZone* zone) {
        if (zone && std::find(_waterZones.begin(), _waterZones.end(), zone) == _waterZones.end())
            _waterZones.emplace_back(zone);
    }
    void RemoveWaterZone(WaterZone* zone) {
        _waterZones.erase(std::remove(_waterZones.begin(), _waterZones.end(), zone), _waterZones.end());
    }

private:
    const WaterZone* FirstZone() const {
        for (const engine::Ref<WaterZone>& zone : _waterZones)
            if (const WaterZone* live = zone.Get()) return live;  // a destroyed zone no longer holds
        return nullptr;
    }

    std::vector<engine::Ref<WaterZone>> _waterZones;  // entry order, no duplicates
    Corvo::Common::Utility::SecureEvent<> _fallResetEvent;
};
