#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/component.h"

// The ring on the ground that announces where something falling from above will land. Whoever
// creates it aims it at a point; it settles on the ground below that point and clears itself away
// later. A ring that finds no ground leaves itself where it was made: its creator decides (the
// boss fights destroy it at once).
namespace engine {
class Prefab;
}

class MorvaneFight_EarlyWarningRing : public engine::Component {
public:
    static constexpr float kCastRaise = 5;         // metres above the point the downward ray starts
    static constexpr float kCastLength = 10;       // metres the ray reaches
    static constexpr float kGroundLift = 0.1f;     // metres the ring sits above the ground point
    static constexpr float kLifetimeSeconds = 30;  // game seconds a settled ring stays

    // ---- Commands ---------------------------------------------------------------------------------
    // Looks for ground straight below `point` (within kCastRaise above to kCastLength - kCastRaise
    // below it). On ground: remembers the point, moves there (lifted by kGroundLift) and is
    // destroyed kLifetimeSeconds later. Without: FoundTarget() is false and the ring stays put.
    void SetTarget(const engine::Vector3& point);

    // Makes a ring from `ringTemplate` at `point` (no rotation) and aims it there. Answers the ring
    // when it found ground; one that found none is destroyed and the answer is none. A template
    // without the ring component is reported in the name of `creator` and its instance destroyed.
    static MorvaneFight_EarlyWarningRing* Place(const engine::Prefab& ringTemplate,
                                                const engine::Vector3& point, std::string_view creator);

    // ---- Queries ----------------------------------------------------------------------------------
    engine::Vector3 ReturnTargetPos() const { return _targetPos; }  // the ground point of the last aim
    bool FoundTarget() const { return _foundTarget; }               // whether the last aim found ground

    // ---- Authoring --------------------------------------------------------------------------------
    engine::LayerMask _groundMask;  // the layers the ring can land on; empty finds nothing (logged)

private:
    engine::Vector3 _targetPos{0, 0, 0};
    bool _foundTarget = false;
};
