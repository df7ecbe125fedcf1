#pragma once

#include <cstdint>

#include "combat/attacks/attack_action_event.h"
#include "engine/core/object.h"

namespace engine {
class ParticleSystem;
}

// At its moment, plays its particle system: left where it is authored, detached from its parent
// first (so it stays where it was emitted), or kept on the attack until the attack has finished and
// detached then. The system's object goes with the step.
class AttackAction_Particles : public AttackAction_Event {
public:
    enum class ParentMode : int32_t { ParentToActor = 0, ParentUntilFinished = 1, DontParent = 2 };

    void SampleTime(float time) override;  // the moment; after the finish, the detaching
    void ResetAction() override;           // also stops the particles
    engine::Color GetActionColor() const override { return {1, 0.92156863f, 0.015686275f, 1}; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetParticleSystem(engine::ParticleSystem* particles);
    void SetParentingMode(ParentMode mode) { _parentingMode = mode; }

protected:
    void TriggerEvent() override;

private:
    void OnDestroy() override;
    void Detach();

    engine::Ref<engine::ParticleSystem> _particleSystem;
    ParentMode _parentingMode = ParentMode::ParentToActor;
};
