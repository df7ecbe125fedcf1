/*
 * Turns an open window into damage. SingleHit checks the volume on every in-range sample,
 * DamageOverTime only when its interval has passed; CheckHurtbox gathers the colliders, drops
 * those shielded or already struck, and passes the rest to Strike, which delivers the damage and
 * sets off events, shake, particles and sound. _hitSet lasts one window, while _contactMade and
 * _cameraShakeTriggered last until the next Initialize, which has to run first so that the
 * attacker is known. A strike can end the attack itself, so the attack is looked up again
 * afterwards.
 */
#include "combat/attacks/attack_action_hurtbox.h"

#include <algorithm>
#include <cmath>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "combat/projectiles/projectile_reflector.h"
#include "devtools/cheats.h"
#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_roar.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/camera/actor_camera2.h"
#include "progression/economy/stats.h"

using Corvo::Common::Utility::ExtraMath;

namespace {

bool Contains(const std::vector<engine::Collider*>& list, const engine::Collider* collider) {
    return std::find(list.begin(), list.end(), collider) != list.end();
}

// Height is ignored, so a tall or raised target is compared with a shield by ground distance
// alone.
float GroundDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return glm::length(engine::Vector2(b.x - a.x, b.z - a.z));
}

}  // namespace

void AttackAction_Hurtbox::Awake() {
    _candidates.reserve(kCandidateReserve);
    _boxOverlaps.reserve(kCandidateReserve);
    _innerOverlaps.reserve(kCandidateReserve);
    _hitSet.reserve(kCandidateReserve);
}

void AttackAction_Hurtbox::SetParticlesOnHit(engine::ParticleSystem* particles) {
    _particlesOnHit = particles;
}

void AttackAction_Hurtbox::Initialize(Attack* attack) {
    AttackAction_Range::Initialize(attack);
    const Actor* actor = attack ? attack->parentActor() : nullptr;
    _isPlayer = actor && actor->GetBehaviour<Actor_Player>();
    _hurtboxEnabled = false;
    _cameraShakeTriggered = false;
    _contactMade = false;
    _lastDamageTime = 0;
    _hitSet.clear();
}

void AttackAction_Hurtbox::ResetAction() {
    AttackAction_Range::ResetAction();
    _hurtboxEnabled = false;
    _hitSet.clear();
}

float AttackAction_Hurtbox::ScaledDamage() const {
    if (!_isPlayer) return _damageAmount;
    const float maxPower = static_cast<float>(Stats::GetMaxStatValue(StatType::Power));
    // Power 0 gives factor 1 and full Power gives 5, so 10 damage becomes 50 at most here;
    // non-players keep the authored amount.
    return _damageAmount *
           ExtraMath::Map(static_cast<float>(Stats::power()), 0, maxPower, 1, kMaxPowerFactor);
}

engine::Vector3 AttackAction_Hurtbox::AttackerPosition() const {
    const Attack* attack = parentAttack();
    const Actor* actor = attack ? attack->parentActor() : nullptr;
    return actor ? actor->transform().position() : transform().position();
}

bool AttackAction_Hurtbox::InHitSet(const HitboxRoot* root) const {
    return std::any_of(_hitSet.begin(), _hitSet.end(),
                       [root](const engine::Ref<HitboxRoot>& struck) { return struck.Get() == root; });
}

void AttackAction_Hurtbox::SampleTimeInRange(float time) {
    if (!_hurtboxEnabled) {
        _hurtboxEnabled = true;
        _hitSet.clear();
    }
    // Checked on every frame of the window, so a target that walks in late is still struck;
    // _hitSet stops it being struck twice.
    if (_hurtboxType == HurtboxType::SingleHit) {
        CheckHurtbox();
        if (_cameraShakeType == CameraShakeType::Always && !_cameraShakeTriggered) TriggerCameraShake();
        return;
    }
    // Times are attack seconds and _lastDamageTime starts at 0. With a frequency of 0.5, a window
    // opening at 0.2 first ticks at 0.5 or later, one opening at 0.8 ticks at once; a tick at 0.51
    // puts the next at 1.01 or later.
    if (time - _lastDamageTime < _damageFrequency) {
        _hitSet.clear();
        return;
    }
    CheckHurtbox();
    // Shakes on every tick, hit or not, whereas SingleHit shakes once per attack.
    if (_cameraShakeType == CameraShakeType::Always) TriggerCameraShake();
    _lastDamageTime = time;
}

void AttackAction_Hurtbox::SampleTimeOutsideRange(float) {
    // True only on the first sample after the window, so the miss sound plays once, and not at all
    // if this attack has struck something.
    if (_hurtboxEnabled) {
        _hurtboxEnabled = false;
        if (!_contactMade) engine::Audio::PlayOneShot(_missSound, AttackerPosition());
    }
    _hitSet.clear();
}

void AttackAction_Hurtbox::CheckHurtbox() {
    const engine::Transform& self = transform();
    const engine::Vector3 centre = self.position();
    const engine::Quaternion rotation = self.rotation();
    const engine::Vector3 scale = self.localScale();
    const engine::Vector3 halfExtents = scale * 0.5f;
    // The sphere takes the largest axis: a scale of (2, 1, 3) gives radius 1.5, while the box
    // keeps half extents of (1, 0.5, 1.5).
    const float radius = std::max({scale.x, scale.y, scale.z}) * 0.5f;
    const int mask = engine::LayerMask::GetMask("Hitbox");

    if (_shape == HurtboxShape::Box) {
        engine::Physics::OverlapBox(centre, halfExtents, _candidates, rotation, mask);
    } else {
        engine::Physics::OverlapSphere(centre, radius, _candidates, mask);
        // Cylinderish and Ringish keep only colliders that touch both sphere and box, so a low y
        // scale cuts the sphere down to a disc.
        if (_shape != HurtboxShape::Sphere) {
            engine::Physics::OverlapBox(centre, halfExtents, _boxOverlaps, rotation, mask);
            std::erase_if(_candidates, [this](engine::Collider* c) { return !Contains(_boxOverlaps, c); });
        }
        // Radius 2 and ring width 0.1 leave an inner sphere of 1.9, and whatever touches it is
        // removed. A width as large as the radius leaves no hole.
        const float innerRadius = radius - std::fabs(_ringWidth);
        if (_shape == HurtboxShape::Ringish && innerRadius > 0) {
            engine::Physics::OverlapSphere(centre, innerRadius, _innerOverlaps, mask);
            std::erase_if(_candidates, [this](engine::Collider* c) { return Contains(_innerOverlaps, c); });
        }
    }

    // Read once before any strike, so knock-back on the attacker does not change the distances for
    // the remaining candidates.
    const engine::Vector3 attacker = AttackerPosition();
    bool shielded = false;
    engine::Vector3 shield{0, 0, 0};
    for (engine::Collider* candidate : _candidates)
        if (const ProjectileReflector* reflector = candidate->GetComponent<ProjectileReflector>()) {
            shielded = true;
            shield = reflector->transform().position();
            break;
        }
    for (engine::Collider* candidate : _candidates) {
        HitboxCollider* collider = candidate->GetComponent<HitboxCollider>();
        if (!collider) continue;
        // With the shield at 1.5 m, a body at 2 m is skipped and one at 1 m is struck. The
        // comparison is strict, so the shield's own collider, at equal distance, still gets its
        // strike.
        if (shielded &&
            GroundDistance(attacker, shield) < GroundDistance(attacker, collider->transform().position()))
            continue;  // behind the shield
        if (_hurtboxType == HurtboxType::SingleHit) {
            HitboxRoot* root = collider->root();
            // Several colliders of one root count as a single hit here; DamageOverTime strikes
            // each of them on every tick.
            if (InHitSet(root)) continue;
            Strike(*collider, attacker);
            _hitSet.emplace_back(root);
        } else {
            Strike(*collider, attacker);
        }
        if (!parentAttack()) return;  // a strike ended the attack (its attacker died)
    }
}

void AttackAction_Hurtbox::Strike(HitboxCollider& collider, const engine::Vector3& attacker) {
    Attack* attack = parentAttack();
    Actor* actor = attack ? attack->parentActor() : nullptr;
    HitboxRoot* struckRoot = collider.root();
    const engine::Vector3 colliderPosition = collider.transform().position();

    // Striking a reflector first pushes the attacker back through his own hitbox root, with no
    // damage, before the strike itself is worked out.
    if (struckRoot && actor && collider.GetComponent<ProjectileReflector>())
        if (const Actor_HealthAndDeath* health = actor->GetBehaviour<Actor_HealthAndDeath>())
            if (HitboxRoot* own = health->hitboxRoot()) {
                const engine::Vector3 back = attacker - colliderPosition;
                const float length = glm::length(back);
                DamageInfo recoil;
                recoil.source = struckRoot->parentActor();
                recoil.amount = 0;
                // Attacker and shield at the same point give no direction, so the force is zero
                // instead of a division by zero.
                recoil.force = length > 1e-6f ? back / length * kReflectForce : engine::Vector3{0, 0, 0};
                recoil.damageType = DamageType::Physical;
                recoil.damageTeam = struckRoot->damageTeam();
                own->Hit(recoil);
                // The knock-back may have cancelled the attacker's attack, this step with it.
                attack = parentAttack();
            }

    // Flattened to the ground plane, so the knock-back has no vertical part.
    engine::Vector3 direction{colliderPosition.x - attacker.x, 0, colliderPosition.z - attacker.z};
    const float flat = glm::length(direction);
    direction = flat > 1e-6f ? direction / flat : engine::Vector3{0, 0, 0};

    float amount = ScaledDamage();
    bool crit = false;
    if (_isPlayer) {
        const float maxLuck = static_cast<float>(Stats::GetMaxStatValue(StatType::Luck));
        // With the default range the chance runs from 2% at Luck 0 to 15% at full Luck.
        const float chance = ExtraMath::Map(static_cast<float>(Stats::luck()), 0, maxLuck, _critChanceRange.x,
                                            _critChanceRange.y);
        crit = engine::Random::Value() < chance;
        if (crit) amount *= 2;
        if (Cheats::oneBlowMode()) amount *= kGodModeFactor;
    }
    // Factors multiply: 10 damage at full Power with a crit is 100 before the roar's multiplier.
    if (const Actor_Roar* roar = actor ? actor->GetBehaviour<Actor_Roar>() : nullptr; roar && roar->enraged())
        amount *= roar->damageMultiplier();

    DamageInfo info;
    info.source = actor;
    info.amount = amount;
    info.force = direction * _force;
    info.damageType = _damageType;
    info.damageTeam = _damageTeam;
    info.crit = crit;

    // A protected team ends the strike here: no hit, sound or contact, so touching only such
    // targets still counts as a miss. Any recoil above has already been dealt.
    if (struckRoot && !HitboxRoot::CanDamageTeam(struckRoot->damageTeam(), _damageTeam)) return;
    collider.Hit(info);
    if (attack)
        if (Actor_Attack* runner = attack->actorAttack()) runner->attackLandedEvent().Invoke(info);
    // The attacker's camera shakes once per attack, the victim's on every strike.
    if (_cameraShakeType == CameraShakeType::OnHit) {
        if (!_cameraShakeTriggered) TriggerCameraShake();
        if (const Actor* victim = struckRoot ? struckRoot->parentActor() : nullptr)
            if (Actor_Camera2* camera = victim->GetBehaviour<Actor_Camera2>())
                camera->ShakeCamera(_cameraShakeAmount);
    }
    if (engine::ParticleSystem* particles = _particlesOnHit.Get()) particles->Play();
    _contactMade = true;
    // The hit sound is left out when the struck root applied a directional modifier to this
    // damage.
    if (!struckRoot || !struckRoot->DirectionalModifierApplied(info))
        engine::Audio::PlayOneShot(_hitSound, attacker);
}

void AttackAction_Hurtbox::TriggerCameraShake() {
    // Set even when the attacker has no camera, so the attempt is not repeated on each strike.
    _cameraShakeTriggered = true;
    const Attack* attack = parentAttack();
    const Actor* actor = attack ? attack->parentActor() : nullptr;
    if (Actor_Camera2* camera = actor ? actor->GetBehaviour<Actor_Camera2>() : nullptr)
        camera->ShakeCamera(_cameraShakeAmount);
}
