#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/trigger_object.h"

// A stretch of rail that slows its riders, with the point they are handed on to. Authored data:
// the rail grind does not read it.
class TriggerObject_GrindSlowZone : public TriggerObject {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    void SetSlowMultiplier(float multiplier) { _slowMultiplier = multiplier; }
    void SetTransferPoint(engine::Transform* point) {
        _transferPoint = point ? &point->gameObject() : nullptr;
    }

    // ---- Queries ----------------------------------------------------------------------------------
    float slowMultiplier() const { return _slowMultiplier; }  // of the grind speed
    engine::Transform* transferPoint() const {
        engine::GameObject* point = _transferPoint.Get();
        return point ? &point->transform() : nullptr;
    }

private:
    float _slowMultiplier = 0.5f;
    engine::Ref<engine::GameObject> _transferPoint;  // the transform's object; none when not authored
};
