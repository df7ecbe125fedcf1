#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "combat/attacks/attack_action_range.h"
#include "combat/damage/damage_info.h"
#include "combat/damage/damage_team.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class HitboxCollider;
class HitboxRoot;
namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

// The window step that deals an attack's damage: while its window is open it overlaps a volume
// (the step's own position, rotation and local scale) with the colliders on the layer "Hitbox",
// skips roots it has already struck in this window and whatever stands behind a reflecting shield,
// and hands each struck collider one DamageInfo. A player's hits scale with Power, may crit with
// Luck, and take the developer god mode's factor.
class AttackAction_Hurtbox : public AttackAction_Range {
public:
    enum class HurtboxType : int32_t { SingleHit = 0, DamageOverTime = 1 };
    enum class HurtboxShape : int32_t { Box = 0, Sphere = 1, Cylinderish = 2, Ringish = 3 };
    enum class CameraShakeType : int32_t { None = 0, OnHit = 1, Always = 2 };

    static constexpr float kReflectForce = 15;       // knock-back of an attacker striking a shield
    static constexpr float kGodModeFactor = 10000;   // the developer's one-blow mode
    static constexpr float kMaxPowerFactor = 5;      // a player's damage factor at full Power
    static constexpr size_t kCandidateReserve = 32;  // colliders held without allocating

    // ---- Timeline calls ---------------------------------------------------------------------------
    void Initialize(Attack* attack) override;  // caches whether the attacker is a player
    void ResetAction() override;

    // ---- Queries ----------------------------------------------------------------------------------
    bool hurtboxEnabled() const { return _hurtboxEnabled; }              // the window is open
    bool contactMade() const { return _contactMade; }                    // struck something this attack
    bool cameraShakeTriggered() const { return _cameraShakeTriggered; }  // this attack shook the camera
    bool isPlayer() const { return _isPlayer; }
    float ScaledDamage() const;  // the amount before crits and god mode

    // ---- Authoring --------------------------------------------------------------------------------
    void SetHurtboxType(HurtboxType type) { _hurtboxType = type; }
    void SetShape(HurtboxShape shape) { _shape = shape; }
    void SetRingWidth(float metres) { _ringWidth = metres; }
    void SetDamageAmount(float amount) { _damageAmount = amount; }
    void SetDamageFrequency(float seconds) { _damageFrequency = seconds; }  // between ticks
    void SetForce(float force) { _force = force; }
    void SetDamageType(DamageType type) { _damageType = type; }
    void SetDamageTeam(DamageTeam team) { _damageTeam = team; }
    void SetCameraShake(CameraShakeType type, float amount) {
        _cameraShakeType = type;
        _cameraShakeAmount = amount;
    }
    void SetParticlesOnHit(engine::ParticleSystem* particles);           // played on each strike; may be none
    void SetHitSound(std::string path) { _hitSound = std::move(path); }  // empty: none
    void SetMissSound(std::string path) { _missSound = std::move(path); }  // empty: none
    void SetCritChanceRange(const engine::Vector2& range) { _critChanceRange = range; }

    engine::Color GetActionColor() const override { return {1, 0, 0, 1}; }

protected:
    void SampleTimeInRange(float time) override;
    void SampleTimeOutsideRange(float time) override;

private:
    void Awake() override;  // reserves the query lists
    void CheckHurtbox();
    void Strike(HitboxCollider& collider, const engine::Vector3& attackerPosition);
    void TriggerCameraShake();
    engine::Vector3 AttackerPosition() const;  // the actor's, else this step's
    bool InHitSet(const HitboxRoot* root) const;

    HurtboxType _hurtboxType = HurtboxType::SingleHit;
    HurtboxShape _shape = HurtboxShape::Box;
    float _ringWidth = 0.1f;        // metres
    float _damageAmount = 1;        // health points before scaling
    float _damageFrequency = 0.5f;  // seconds between damage-over-time ticks
    float _force = 0;               // knock-back strength
    DamageType _damageType = DamageType::Physical;
    DamageTeam _damageTeam = DamageTeam::Neutral;
    CameraShakeType _cameraShakeType = CameraShakeType::None;
    float _cameraShakeAmount = 0;
    engine::Ref<engine::ParticleSystem> _particlesOnHit;
    std::string _hitSound;
    std::string _missSound;
    engine::Vector2 _critChanceRange{0.02f, 0.15f};  // chance at Luck 0 and at full Luck

    std::vector<engine::Ref<HitboxRoot>> _hitSet;  // roots struck in this window
    float _lastDamageTime = 0;                     // attack seconds of the last tick
    bool _hurtboxEnabled = false;
    bool _cameraShakeTriggered = false;
    bool _contactMade = false;
    bool _isPlayer = false;

    // Query scratch, reserved once so that an open window allocates nothing.
    std::vector<engine::Collider*> _candidates;
    std::vector<engine::Collider*> _boxOverlaps;
    std::vector<engine::Collider*> _innerOverlaps;
};
