#pragma once

#include <vector>

#include "combat/damage/actor_health_and_death.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "foundation/gameevents/game_event_trigger.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Renderer;
}  // namespace engine

// The human-size miniboss's health. Its death holds the body in the middle of the arena while its
// materials dissolve over four seconds, with a rim glow rising before it and the camera shaking on
// every frame of it.
class Actor_HealthAndDeath_Miniboss : public Actor_HealthAndDeath {
public:
    static constexpr float kDissolveSeconds = 4;                        // game seconds of the death routine
    static constexpr const char* kDissolveProperty = "_DeathDissolve";  // 0..1
    static constexpr const char* kRimColorProperty = "_RimColor";
    static constexpr const char* kRimPowerProperty = "_RimPower";  // 0..10
    static constexpr float kRimPowerMax = 10;

    // The dissolve and the rim power `seconds` into the death (game seconds).
    static float DissolveAt(float seconds);  // 0 until 1.5 s, rising to 1 at 3.5 s
    static float RimPowerAt(float seconds);  // 0 until 1 s, rising to 10 at 2.5 s

    // The base's death (health 0, dead, the death event), then the death routine.
    void Die(const DamageInfo& damageInfo) override;

    // ---- Authoring --------------------------------------------------------------------------------
    engine::Ref<engine::ParticleSystem> _preDeathParticles;  // may be none
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnDeath;
    engine::Ref<engine::GameObject> _centerPoint;           // the arena's middle; none: the body stays put
    std::vector<engine::Ref<engine::Renderer>> _renderers;  // whose own materials dissolve
    Corvo::Common::GameEvents::GameEventTrigger _shakeTrigger;

protected:
    engine::Routine DeathRoutine();

private:
    void HoldAtCentre();
};
