/*
 * Runs a breakable wall on one number, its integrity, which both Update and HitReceived lower;
 * whichever brings it to 0 calls BreakShield. Start must come first: it fills the integrity,
 * subscribes to hits, and builds the per-raiser timers and z positions that Update reads by index.
 * For the shake, HitReceived resets a timer and Update plays it out. OnDestroy tells listeners and
 * takes the wall's parts back out of the camera's shared ignore set.
 */
#include "forms/ability_objects/crystal_shield.h"

#include <algorithm>

#include "combat/damage/damage_info.h"
#include "combat/damage/hitbox_root.h"
#include "engine/audio/audio_emitter.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "player/camera/actor_camera2.h"

void CrystalShield::SetHitboxRoot(HitboxRoot* root) {
    _hitboxRoot = root;
}

void CrystalShield::SetColliders(std::vector<engine::Collider*> colliders) {
    _colliders.assign(colliders.begin(), colliders.end());
}

void CrystalShield::SetRaisers(std::vector<engine::GameObject*> raisers) {
    _raisers.assign(raisers.begin(), raisers.end());
}

void CrystalShield::SetRaise(float seconds, engine::AnimationCurve curve, engine::Vector2 range) {
    _raiseLength = seconds;
    _raiseCurve = std::move(curve);
    _raiseRange = range;
}

void CrystalShield::SetTakeDamage(engine::AnimationCurve curve, float wiggleMetres) {
    _takeDamageCurve = std::move(curve);
    _takeDamageWiggle = wiggleMetres;
}

void CrystalShield::SetParticles(engine::ParticleSystem* summon, engine::ParticleSystem* takeDamage,
                                 engine::ParticleSystem* destroy) {
    _summonParticles = summon;
    _takeDamageParticles = takeDamage;
    _destroyParticles = destroy;
}

void CrystalShield::SetTakeDamageEmitter(engine::AudioEmitter* emitter) {
    _takeDamageEmitter = emitter;
}

// ---- Life -----------------------------------------------------------------------------------------

void CrystalShield::Start() {
    if (engine::ParticleSystem* summon = _summonParticles.Get()) summon->Play();
    // With the default 5 s, 18 hits in quick succession cost 4.95 and the 19th breaks the wall;
    // the drain over time makes it fewer.
    _integrity = _lifetime;
    if (HitboxRoot* root = _hitboxRoot.Get())
        root->hitEvent().AddListener(this, &CrystalShield::HitReceived);
    else
        engine::Log::Error("CrystalShield '" + gameObject().name() +
                           "' has no hitbox root: nothing can hit it; give the wall one");
    for (const engine::Ref<engine::Collider>& collider : _colliders) {
        if (!collider) continue;
        _ignoredObjects.emplace_back(&collider->gameObject());
        Actor_Camera2::blockerIgnoreObjects().insert(_ignoredObjects.back());
    }
    _raiseTimers.clear();
    _startingZPos.clear();
    // A negative start delays a crystal: -0.25 at the default raise of 0.75 s means about 0.19 s
    // before its timer reaches 0. An empty raiser still gets entries, which keeps the three lists
    // in step.
    for (const engine::Ref<engine::GameObject>& raiser : _raisers) {
        _raiseTimers.push_back(engine::Random::Range(-kRaiseStagger, 0.0f));
        _startingZPos.push_back(raiser ? raiser->transform().localPosition().z : 0);
    }
    _timeSinceTakeDamage = 1;
}

void CrystalShield::Update() {
    const float dt = engine::Time::deltaTime();
    _timeSinceTakeDamage = std::min(_timeSinceTakeDamage + dt / kShakeTime, 1.0f);
    const float shake = _takeDamageCurve.Evaluate(_timeSinceTakeDamage) * _takeDamageWiggle;
    for (size_t i = 0; i < _raisers.size() && i < _raiseTimers.size(); ++i) {
        _raiseTimers[i] += dt / _raiseLength;
        engine::GameObject* raiser = _raisers[i].Get();
        if (!raiser) continue;
        engine::Transform& t = raiser->transform();
        // A curve value of 0.5 in the range -2 to 0 gives a height of -1. The shake is added to
        // the z kept from Start, not to the current z, so it can't build up from frame to frame.
        const float height =
            _raiseRange.x + (_raiseRange.y - _raiseRange.x) * _raiseCurve.Evaluate(_raiseTimers[i]);
        t.SetLocalPosition({t.localPosition().x, height, _startingZPos[i] + shake});
    }
    _integrity -= dt;
    if (_integrity <= 0) BreakShield();
}

void CrystalShield::HitReceived(DamageInfo) {
    if (_broken) return;
    // Listeners run before the cost is taken, so they still read the integrity from before this
    // hit.
    _takeDamageEvent.Invoke(this);
    _timeSinceTakeDamage = 0;
    _integrity -= kHitCost;
    if (engine::AudioEmitter* emitter = _takeDamageEmitter.Get()) emitter->Play();
    if (engine::ParticleSystem* particles = _takeDamageParticles.Get()) particles->Play();
    if (_integrity <= 0) {
        _integrity = 0;
        BreakShield();
    }
}

// The break particles leave the wall before it goes: once its destruction has begun its children
// can no longer be moved out of it.
void CrystalShield::BreakShield() {
    // A hit and the drain can both find the integrity at 0 in one frame; the flag lets only the
    // first break the wall.
    if (_broken) return;
    _broken = true;
    if (engine::ParticleSystem* particles = _destroyParticles.Get()) {
        particles->transform().SetParent(nullptr, true);
        particles->Play();
        engine::Destroy(&particles->gameObject(), kParticleLinger);
    }
    engine::Destroy(&gameObject());
}

// The cleanup sits here rather than in BreakShield, so it also covers a wall destroyed without
// being broken.
void CrystalShield::OnDestroy() {
    _destroyEvent.Invoke(this);
    for (const engine::Ref<engine::GameObject>& object : _ignoredObjects)
        Actor_Camera2::blockerIgnoreObjects().erase(object);
    _ignoredObjects.clear();
}
