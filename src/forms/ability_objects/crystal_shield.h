#pragma once

#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"

namespace engine {
class AudioEmitter;
class Collider;
class ParticleSystem;
}  // namespace engine
class CrystalShield;
class HitboxRoot;
struct DamageInfo;

// Carries the wall.
class CrystalShieldEvent : public Corvo::Common::Utility::SecureEvent<CrystalShield*> {};

// A crystal wall raised by the crystal form. Its integrity is a number of seconds: it drains with
// time and each hit on the wall's hitbox root takes kHitCost off it, whatever the hit's amount; at 0
// the wall breaks. Its crystals rise out of the ground along the raise curve, a little out of step,
// and shake for kShakeTime after each hit. Its solid parts keep out of the camera's obstruction test.
class CrystalShield : public engine::Component {
public:
    static constexpr float kHitCost = 0.275f;      // seconds of integrity per hit
    static constexpr float kShakeTime = 0.15f;     // seconds
    static constexpr float kRaiseStagger = 0.25f;  // of the raise: the most a crystal starts late
    static constexpr float kParticleLinger = 5;    // seconds the break particles outlive the wall

    // ---- Operations -------------------------------------------------------------------------------
    void BreakShield();                       // once: the wall's object is destroyed
    void HitReceived(DamageInfo damageInfo);  // from the hitbox root

    // ---- Queries ----------------------------------------------------------------------------------
    float integrity() const { return _integrity; }  // seconds left
    bool broken() const { return _broken; }
    const std::vector<engine::Ref<engine::Collider>>& colliders() const { return _colliders; }
    float timeSinceTakeDamage() const { return _timeSinceTakeDamage; }  // 0..1 of a shake
    float raiseTimer(size_t raiser) const { return _raiseTimers.at(raiser); }

    // ---- Events -----------------------------------------------------------------------------------
    CrystalShieldEvent& takeDamageEvent() { return _takeDamageEvent; }
    CrystalShieldEvent& destroyEvent() { return _destroyEvent; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetHitboxRoot(HitboxRoot* root);
    void SetLifetime(float seconds) { _lifetime = seconds; }
    void SetColliders(std::vector<engine::Collider*> colliders);
    void SetRaisers(std::vector<engine::GameObject*> raisers);
    void SetRaise(float seconds, engine::AnimationCurve curve,
                  engine::Vector2 range);  // range: local heights
    void SetTakeDamage(engine::AnimationCurve curve, float wiggleMetres);
    void SetParticles(engine::ParticleSystem* summon, engine::ParticleSystem* takeDamage,
                      engine::ParticleSystem* destroy);
    void SetTakeDamageEmitter(engine::AudioEmitter* emitter);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<HitboxRoot> _hitboxRoot;
    float _lifetime = 5;  // seconds: the starting integrity
    std::vector<engine::Ref<engine::Collider>> _colliders;
    std::vector<engine::Ref<engine::GameObject>> _raisers;
    float _raiseLength = 0.75f;  // seconds
    engine::AnimationCurve _raiseCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Vector2 _raiseRange{-2, 0};  // local height at curve 0 and at curve 1
    engine::AnimationCurve _takeDamageCurve;
    float _takeDamageWiggle = 0.1f;  // metres
    engine::Ref<engine::ParticleSystem> _summonParticles, _takeDamageParticles, _destroyParticles;
    engine::Ref<engine::AudioEmitter> _takeDamageEmitter;

    float _integrity = 0;
    bool _broken = false;
    std::vector<float> _raiseTimers;   // 0..1 (and a little below at the start), one per raiser
    std::vector<float> _startingZPos;  // local z of each raiser at the start
    float _timeSinceTakeDamage = 1;
    // The colliders' objects as they joined the camera's ignore set; by identity, so they leave it
    // even when they die in the same frame as the wall.
    std::vector<engine::Ref<engine::GameObject>> _ignoredObjects;

    CrystalShieldEvent _takeDamageEvent;
    CrystalShieldEvent _destroyEvent;
};
