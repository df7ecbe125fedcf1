#pragma once

#include "combat/attacks/attack_action.h"

// A moment step: fires once when the attack's time passes its moment, while the attack has not
// finished. A moment at 0 fires on the first sample; one beyond the attack's length never fires.
class AttackAction_Event : public AttackAction {
public:
    void SampleTime(float time) override;  // fires when previous < eventTime <= time, then records
    void ResetAction() override;           // forgets the sample and the firing

    bool eventTriggered() const { return _eventTriggered; }
    float eventTime() const { return _eventTime; }
    void SetEventTime(float seconds) { _eventTime = seconds; }  // authoring

protected:
    // The step's action; overrides call the base, which marks the step as fired.
    virtual void TriggerEvent() { _eventTriggered = true; }

private:
    float _eventTime = 0;  // seconds into the attack
    bool _eventTriggered = false;
};
