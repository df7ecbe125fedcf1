#pragma once

#include <string>
#include <utility>

#include "combat/attacks/attack_action_range.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

// On an attack template: the animator parameter its actor's animation holds while one of the
// template's window steps is open (the final boss's long swings use it).
class Attack_CustomAnimation : public engine::Component {
public:
    const std::string& parameter() const { return _parameter; }             // an animator parameter name
    AttackAction_Range* attackRange() const { return _attackRange.Get(); }  // may be none

    // ---- Authoring --------------------------------------------------------------------------------
    void SetParameter(std::string parameter) { _parameter = std::move(parameter); }
    void SetAttackRange(AttackAction_Range* range) { _attackRange = range; }

private:
    std::string _parameter;
    engine::Ref<AttackAction_Range> _attackRange;
};
