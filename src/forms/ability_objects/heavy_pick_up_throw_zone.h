#pragma once

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/trigger_object.h"

// A volume inside which the strong form's throw flies to one fixed point instead of ahead or at an
// enemy, and its throw prompt shows over a point of its own.
class HeavyPickUp_ThrowZone : public TriggerObject {
public:
    // World positions of the authored points; the zone's own position when one is missing (an error,
    // logged once).
    engine::Vector3 throwPoint() const;
    engine::Vector3 buttonPromptPoint() const;

    void SetThrowPoint(engine::GameObject* point) { _throwPoint = point; }
    void SetButtonPromptPoint(engine::GameObject* point) { _buttonPromptPoint = point; }

private:
    engine::Vector3 PositionOf(const engine::Ref<engine::GameObject>& point) const;

    engine::Ref<engine::GameObject> _throwPoint;
    engine::Ref<engine::GameObject> _buttonPromptPoint;
    mutable engine::LogOnce _missingPoint;
};
