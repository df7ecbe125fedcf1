#pragma once

#include <vector>

#include "engine/audio/audio_emitter.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_trigger.h"

namespace Corvo::Common::GameEvents {
class GameEventInfo;
}

enum class FlammableState { Normal = 0, OnFire = 1, Burnt = 2 };

// A world object that burns: lit by the fire stream, fire hits and game events, it burns for a
// time, then burns up (destroyed, reset, or left burnt with its colliders off) or is put out.
// Burning enemies build on it. The fire stream finds it through its colliders on "Ground" or
// "Actor".
class Flammable : public engine::Component {
public:
    using BurnEvent = Corvo::Common::Utility::SecureEvent<>;
    using GameEventTriggerList = Corvo::Common::GameEvents::GameEventTriggerList;

    static constexpr const char* kDissolveProperty = "_Dissolve";
    static constexpr float kColliderDelay = 0.666f;   // seconds burnt before its colliders go off
    static constexpr float kTimerCap = 100;           // seconds
    static constexpr float kBurnUpSmoothing = 0.75f;  // seconds, the dissolve toward 1
    static constexpr float kNormalSmoothing = 0.1f;   // seconds
    static constexpr float kSmokeLifetime = 10;       // seconds detached smoke lives on

    // ---- Queries ----------------------------------------------------------------------------------
    FlammableState flammableState() const { return _flammableState; }
    float currentBurnLength() const { return _currentBurnLength; }  // seconds the current fire lasts
    float burnTimer() const { return _burnTimer; }                  // seconds on fire
    float currentBurnShaderValue() const { return _currentBurnShaderValue; }
    float targetBurnShaderValue() const { return _targetBurnShaderValue; }
    bool collidersDisabled() const { return _collidersDisabled; }
    const engine::Vector3& buttonPromptOffset() const { return _buttonPromptOffset; }  // local space
    engine::GameObject* destroyRoot() const { return _destroyRoot.Get(); }

    // ---- Commands ---------------------------------------------------------------------------------
    // Lights it for `time` seconds; only a Normal one catches fire. Raises burnStartEvent.
    void SetOnFire(float time);
    void SetOnFire() { SetOnFire(_burnTime); }
    void BurnUp();      // only from OnFire: Burnt, then destroyed, reset or left as it is
    void PutOutFire();  // only from OnFire: back to Normal (the burn timer stays until relit)

    // ---- Targeting, in this order of slots --------------------------------------------------------
    virtual engine::Vector3 GetTargetPosition() const;  // where the stream aims: the object
    virtual bool IsValidTarget() const;                 // Normal

    // ---- Events -----------------------------------------------------------------------------------
    BurnEvent& burnStartEvent() { return _burnStartEvent; }  // lit
    BurnEvent& burnEndEvent() { return _burnEndEvent; }      // burnt up

    // ---- Authoring --------------------------------------------------------------------------------
    void SetBurnTime(float seconds) { _burnTime = seconds; }
    void SetInfiniteBurnTime(bool infinite) { _infiniteBurnTime = infinite; }
    void SetDestroyOnBurn(bool destroy, float delay = 2.5f) {
        _destroyOnBurn = destroy;
        _destroyDelay = delay;
    }
    void SetResetOnBurn(bool reset) { _resetOnBurn = reset; }
    void SetLightOnStart(bool light) { _lightOnStart = light; }
    void SetDestroyRoot(engine::GameObject* root) { _destroyRoot = root; }
    void SetFireParticles(engine::ParticleSystem* particles) { _fireParticles = particles; }
    void SetSmokeParticles(engine::ParticleSystem* particles) { _smokeParticles = particles; }
    void SetBurnShaderMidValue(float value) { _burnShaderMidValue = value; }
    void AddRenderer(engine::Renderer* renderer) { _renderers.emplace_back(renderer); }
    void SetButtonPromptOffset(const engine::Vector3& offset) { _buttonPromptOffset = offset; }
    void SetLightEvents(GameEventTriggerList events) { _lightEvents = std::move(events); }
    void SetFireBurningLoop(engine::AudioEmitter* emitter) { _fireBurningLoop = emitter; }

protected:
    void Start() override;
    void Update() override;  // the burn, then the dissolve; a burning enemy adds its damage after it

private:
    void DisableColliders();
    void LightReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void PutOutReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    bool NamesThis(const Corvo::Common::GameEvents::GameEventInfo& payload) const;

    // Authored.
    engine::Ref<engine::GameObject> _destroyRoot;  // none: this object (filled in at start)
    engine::Ref<engine::ParticleSystem> _fireParticles;
    engine::Ref<engine::ParticleSystem> _smokeParticles;
    float _burnTime = 5;  // seconds: every lighting road but the fire hit, which passes its own
    bool _infiniteBurnTime = false;
    bool _destroyOnBurn = false;
    bool _resetOnBurn = false;
    bool _lightOnStart = false;
    float _burnShaderMidValue = 0.1f;  // dissolve while burning
    float _destroyDelay = 2.5f;        // seconds from burning up to the root's destruction
    std::vector<engine::Ref<engine::Renderer>> _renderers;  // materials with "_Dissolve"
    engine::Vector3 _buttonPromptOffset{0, 0, 0};
    GameEventTriggerList _lightEvents;  // run each time it is lit
    engine::Ref<engine::AudioEmitter> _fireBurningLoop;

    // State.
    FlammableState _flammableState = FlammableState::Normal;
    bool _fireHasOccurred = false;  // from the first fire on, the dissolve is written every frame
    float _burnTimer = 0;           // seconds on fire
    float _currentBurnLength = 0;   // seconds
    float _currentBurnShaderValue = 0;
    float _targetBurnShaderValue = 0;
    float _burnShaderValueVelocity = 0;
    float _burnShaderSmoothing = kNormalSmoothing;  // seconds
    bool _collidersDisabled = false;
    float _colliderDelayTimer = 0;  // seconds burnt, capped

    BurnEvent _burnStartEvent;
    BurnEvent _burnEndEvent;
};
