#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/trigger_object.h"

class MorvaneFight_TriggerObject;

// Carries the route point that fired.
class MorvaneFightTriggerObjectEvent
    : public Corvo::Common::Utility::SecureEvent<MorvaneFight_TriggerObject*> {};

// A point of the final boss's pursuit route: a volume laid along the way that, when a player
// crosses it, sends the boss on to its target object. Its controller numbers the points of a leg.
class MorvaneFight_TriggerObject : public TriggerObject {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    void SetTarget(engine::GameObject* target) { _targetGo = target; }

    // ---- Operations -------------------------------------------------------------------------------
    void TriggerAction(Actor* actor) override;  // the base's, then Triggered with this point
    void RaiseTriggered();                      // Triggered alone
    void Init(int index) { _index = index; }    // by the controller: its place in the leg
    int GetIndex() const { return _index; }
    // Where the boss goes when this point fires; this point's own position without a target.
    engine::Vector3 GetNextTarget() const;

    MorvaneFightTriggerObjectEvent& Triggered() { return _triggered; }

private:
    engine::Ref<engine::GameObject> _targetGo;  // authored
    int _index = 0;
    MorvaneFightTriggerObjectEvent _triggered;
};
