#pragma once

#include "engine/core/math.h"
#include "foundation/gameevents/trigger_object.h"

namespace Corvo::Lingva {
class LingvaData;
}
namespace engine {
class GameObject;
}
class Actor;
class ActorBehaviour;

namespace veyran::content {

// A gate on the hero's path: a trigger volume that says, in the current language, who walked
// through it, once per entry (it resets when the actor leaves).
class SandboxGate : public TriggerObject {
public:
    void SetMessage(Corvo::Lingva::LingvaData* message);
    void TriggerAction(Actor* actor) override;
    void ResetAction(Actor* actor) override;

private:
    engine::Ref<Corvo::Lingva::LingvaData> message_;
};

// The gate's trigger box at `centre`, on the "Trigger" layer.
SandboxGate* BuildSandboxGate(const engine::Vector3& centre, const engine::Vector3& size);
// The detection box an actor needs to set trigger volumes off: a child trigger box and the
// detector behaviour, which is returned for the actor's list.
ActorBehaviour* AddTriggerDetector(engine::GameObject& actorObject);

}  // namespace veyran::content
