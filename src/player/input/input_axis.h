#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace Corvo::Common::Input {

class InputSystem;

// One logical two-axis control of an action set (a stick, a pan, a zoom). A poller writes the raw
// value; the processed value is the raw one clamped to length 1, and zero inside the radial dead
// zone (judged on the raw length) or while the parent set is disabled.
//
// Trap: the processed value is recomputed only when the raw value is written, so a set that becomes
// disabled reads zero from an axis once its poller writes it next, and one that is enabled again
// reads zero until then.
class InputAxis {
public:
    static constexpr float kDefaultDeadzone = 0.1f;  // every axis of the game

    InputAxis() = default;  // no parent, dead zone kDefaultDeadzone
    InputAxis(InputSystem* parentSystem, float newDeadzone);

    // ---- Raw value (pollers write, then the axis re-processes) -----------------------------------
    engine::Vector2 axisRaw() const;  // as written; zero while the parent set is disabled
    void SetAxisRaw(const engine::Vector2& value);
    void SetX(float value);  // that raw component
    void SetY(float value);

    // ---- Processed value --------------------------------------------------------------------------
    const engine::Vector2& axis() const { return _axis; }
    float x() const { return _axis.x; }
    float y() const { return _axis.y; }
    float deadzone() const { return _deadzone; }  // raw lengths below it read as zero

private:
    bool ParentDisabled() const;
    void Process();

    engine::Ref<InputSystem> _parentSystem;
    engine::Vector2 _axisHidden{0, 0};  // raw, as last written
    engine::Vector2 _axis{0, 0};        // processed
    float _deadzone = kDefaultDeadzone;
};

}  // namespace Corvo::Common::Input
