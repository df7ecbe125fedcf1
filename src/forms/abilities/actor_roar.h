#pragma once

#include <memory>

#include "combat/damage/damage_info.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/routine.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "presentation/effects/rim_color_change.h"

class Actor_Camera2;
class Actor_HealthAndDeath;
class Actor_Input;
class Actor_Movement;
class Actor_RimColor;

// The beast form's roar (ability 1, on the ground): the form stands and roars for two seconds,
// glowing from the second one, then is enraged for an authored time in which its hits count an
// authored number of times over (the hurtbox applies it). Damage during the roar cuts it short and
// gives no rage. While it roars, attacks, dodges, free running, interaction, the sniff and the
// phone hold back.
class Actor_Roar : public ActorBehaviour {
public:
    using RoarEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kStillLength = 1;     // game seconds of roaring before the glow
    static constexpr float kGlowLength = 1;      // game seconds of roaring with it
    static constexpr float kJitter = 0.02f;      // metres the rage indicator shakes each way
    static constexpr float kTurnSmoothing = 10;  // hundredths of a second, the yaw request's
    static constexpr const char* kTag = "Roar";

    // ---- Queries ----------------------------------------------------------------------------------
    bool roaring() const;                           // a roar routine runs
    bool enraged() const { return _rageLeft > 0; }  // rage time is left
    float rageLeft() const { return _rageLeft; }    // seconds
    float damageMultiplier() const { return _damageMultiplier; }
    MovementSource* movementSource() const { return _movementSource.get(); }
    RotationSource* rotationSource() const { return _rotationSource.get(); }
    GravityFreeze* gravityFreeze() const { return _gravityFreeze.get(); }
    RimColorChange* rimColorChange() const { return _rimColorChange.get(); }

    // ---- Events -----------------------------------------------------------------------------------
    RoarEvent& roarEvent() { return _roarEvent; }              // a roar starts
    RoarEvent& cancelRoarEvent() { return _cancelRoarEvent; }  // damage cut it short

    // ---- Operations -------------------------------------------------------------------------------
    bool CanRoar() const;         // on the ground, neither roaring nor enraged, gate open
    static const Gate kRoarGate;  // the states that refuse a roar
    void Roar();                  // ungated
    void DamageReceived(const DamageInfo& damageInfo);

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // also listens to the health's hits
    void UpdateBehaviour() override;                       // a press, the rage, its indicator and glow
    void TerminateBehaviour() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRageLength(float seconds) { _rageLength = seconds; }
    void SetDamageMultiplier(float factor) { _damageMultiplier = factor; }
    void SetRageIndicator(engine::GameObject* indicator) { _rageIndicator = indicator; }
    void SetRageParticles(engine::ParticleSystem* particles) { _rageParticles = particles; }
    void SetRageRimColor(const engine::Color& color, float strength) {
        _rageRimColor = color;
        _rageRimStrength = strength;
    }

private:
    engine::Routine RoarRoutine();
    void CleanUp();  // the movement, yaw and gravity requests
    void StopRoar();
    void UpdateIndicator();

    // Authored.
    float _rageLength = 10;       // seconds
    float _damageMultiplier = 2;  // on the form's hits while enraged
    engine::Ref<engine::GameObject> _rageIndicator;
    engine::Ref<engine::ParticleSystem> _rageParticles;
    engine::Color _rageRimColor{1, 0.2f, 0.1f, 1};
    float _rageRimStrength = 1;

    // Siblings, cached by AssignActorReferences; each may be none.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_HealthAndDeath> _health;
    engine::Ref<Actor_Camera2> _camera;
    engine::Ref<Actor_RimColor> _rimColor;

    engine::RoutineHandle _roarRoutine;
    float _rageLeft = 0;  // seconds

    // Requests it owns.
    std::unique_ptr<MovementSource> _movementSource;
    std::unique_ptr<RotationSource> _rotationSource;
    std::unique_ptr<GravityFreeze> _gravityFreeze;
    std::unique_ptr<RimColorChange> _rimColorChange;

    RoarEvent _roarEvent;
    RoarEvent _cancelRoarEvent;
};
