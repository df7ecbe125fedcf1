#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

class Attack;

// One timed step of an attack: a component on the attack's object or one of its descendants. The
// attack's timeline binds it once when it starts (Initialize) and then tells it the attack's time
// once per frame (SampleTime), in the attack's step order.
class AttackAction : public engine::Component {
public:
    static constexpr float kNotSampled = -1;  // _previousTime before the first sample

    // ---- Timeline calls ---------------------------------------------------------------------------
    virtual void Initialize(Attack* attack);  // binds the attack; overrides cache what they need of it
    virtual void SampleTime(float time);      // seconds into the attack; the base records it
    virtual void ResetAction();               // forgets the last sample

    // ---- Editor preview ---------------------------------------------------------------------------
    // Poses the step for a chosen time without playing the attack; nothing in the base.
    virtual void GUISampleTime(float time) { (void)time; }
    // The step's colour in the timeline view.
    virtual engine::Color GetActionColor() const { return {1, 1, 1, 1}; }

    // ---- Queries ----------------------------------------------------------------------------------
    Attack* parentAttack() const;                         // none before Initialize
    float previousTime() const { return _previousTime; }  // seconds, or kNotSampled

private:
    float _previousTime = kNotSampled;  // seconds: the last sampled time
    engine::Ref<Attack> _parentAttack;
};
