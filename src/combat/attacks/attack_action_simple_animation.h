#pragma once

#include "combat/attacks/attack_action_event.h"
#include "engine/core/object.h"

namespace Corvo::Common::Utility {
class SimpleAnimation;
}

// At its moment, plays its small animation (a swinging prop, a flash of a mesh).
class AttackAction_SimpleAnimation : public AttackAction_Event {
public:
    void SetSimpleAnimation(
        Corvo::Common::Utility::SimpleAnimation* animation);  // authoring; none plays nothing

protected:
    void TriggerEvent() override;

private:
    engine::Ref<Corvo::Common::Utility::SimpleAnimation> _simpleAnimation;
};
