/*
 * Runs a burnable object as a three-state machine and eases a dissolve value on its materials to
 * match. SetOnFire moves it from Normal to OnFire, Update counts the burn and calls BurnUp when
 * the time is over, and PutOutFire returns it to Normal early. The commands choose a target
 * dissolve, while Update moves the current value toward it and writes it to the renderers. Start
 * registers the listeners through which game events reach SetOnFire and PutOutFire.
 */
#include "forms/ability_objects/flammable.h"

#include <algorithm>
#include <limits>

#include "engine/physics/collider.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

namespace {

constexpr float kUnlimited = std::numeric_limits<float>::infinity();  // the dissolve has no speed limit

}  // namespace

// ---- Lighting and burning -------------------------------------------------------------------------

void Flammable::SetOnFire(float time) {
    // An object already burning or burnt ignores another lighting, so its timer is not restarted
    // and the start event is not raised twice.
    if (_flammableState != FlammableState::Normal) return;
    _fireHasOccurred = true;
    _flammableState = FlammableState::OnFire;
    _currentBurnLength = time;
    // Putting a fire out leaves the old count, so it is cleared here: 4 seconds left from an
    // earlier fire would end a new 5-second one after 1 second.
    _burnTimer = 0;
    _burnStartEvent.Invoke();
    if (engine::ParticleSystem* fire = _fireParticles.Get(); fire && !fire->isPlaying()) fire->Play();
    if (engine::AudioEmitter* loop = _fireBurningLoop.Get()) loop->Play();
    GameEventManager::ExecuteTriggerList(_lightEvents);
    _targetBurnShaderValue = _burnShaderMidValue;
}

void Flammable::BurnUp() {
    if (_flammableState != FlammableState::OnFire) return;
    _targetBurnShaderValue = 1;
    _burnShaderSmoothing = kBurnUpSmoothing;
    _flammableState = FlammableState::Burnt;
    if (engine::ParticleSystem* fire = _fireParticles.Get()) fire->Stop();
    if (engine::AudioEmitter* loop = _fireBurningLoop.Get()) loop->Stop();
    // Raised before the branches below, so listeners find the state Burnt even on an object that
    // is about to be reset.
    _burnEndEvent.Invoke();
    engine::ParticleSystem* smoke = _smokeParticles.Get();
    // Destruction wins when both flags are set, and the reset branch plays no smoke.
    if (_destroyOnBurn) {
        if (smoke) {
            smoke->Play();
            // Detached, so the smoke outlives the object it rises from.
            smoke->transform().SetParent(nullptr, true);
            engine::Destroy(&smoke->gameObject(), kSmokeLifetime);
        }
        if (engine::GameObject* root = _destroyRoot.Get()) engine::Destroy(root, _destroyDelay);
    } else if (_resetOnBurn) {
        // Replaces the target of 1 set above before the dissolve can move toward it, and lets the
        // object be lit again.
        _targetBurnShaderValue = 0;
        _flammableState = FlammableState::Normal;
        _burnShaderSmoothing = kNormalSmoothing;
        _burnTimer = 0;
    } else if (smoke) {
        smoke->Play();
    }
}

void Flammable::PutOutFire() {
    if (_flammableState != FlammableState::OnFire) return;
    _targetBurnShaderValue = 0;
    _flammableState = FlammableState::Normal;
    _burnShaderSmoothing = kNormalSmoothing;
    if (engine::ParticleSystem* fire = _fireParticles.Get()) fire->Stop();
    if (engine::AudioEmitter* loop = _fireBurningLoop.Get()) loop->Stop();
}

engine::Vector3 Flammable::GetTargetPosition() const {
    return transform().position();
}

bool Flammable::IsValidTarget() const {
    return _flammableState == FlammableState::Normal;
}

void Flammable::DisableColliders() {
    _collidersDisabled = true;
    std::vector<engine::Collider*> colliders;
    gameObject().GetComponentsInChildren<engine::Collider>(colliders, true);
    for (engine::Collider* collider : colliders) collider->SetEnabled(false);
}

// ---- Frame ----------------------------------------------------------------------------------------

void Flammable::Start() {
    if (!_destroyRoot) _destroyRoot = &gameObject();
    if (_lightOnStart) SetOnFire(_burnTime);
    _currentBurnLength = _burnTime;
    if (GlobalReferences* globals = GlobalReferences::instance()) {
        if (auto* light = globals->lightFlammableEvent.Get())
            GameEventManager::AddListener(light, this, &Flammable::LightReceived);
        if (auto* putOut = globals->putOutFlammableEvent.Get())
            GameEventManager::AddListener(putOut, this, &Flammable::PutOutReceived);
    }
}

void Flammable::Update() {
    const float dt = engine::Time::deltaTime();
    // Tested before the burn below, so when the burn ends in this Update the collider delay starts
    // counting on the next frame.
    if (_flammableState == FlammableState::Burnt) {
        _colliderDelayTimer = std::min(_colliderDelayTimer + dt, kTimerCap);
        if (_colliderDelayTimer > kColliderDelay && !_collidersDisabled) DisableColliders();
    }
    if (_flammableState == FlammableState::OnFire) {
        _burnTimer += dt;
        // With an infinite burn the timer still counts, but only a direct BurnUp or a PutOutFire
        // ends the fire.
        if (_burnTimer >= _currentBurnLength && !_infiniteBurnTime) BurnUp();
    }
    // With the default mid value the target is 0 at rest, 0.1 while burning and 1 once burnt. The
    // velocity is kept between frames, so a change of target bends the motion instead of making it
    // jump.
    _currentBurnShaderValue =
        engine::math::SmoothDamp(_currentBurnShaderValue, _targetBurnShaderValue, _burnShaderValueVelocity,
                                 _burnShaderSmoothing, kUnlimited, dt);
    // Until the first fire the materials keep their authored dissolve. After it the value is
    // written in Normal too, so a fire put out can fade back to 0.
    if (!_fireHasOccurred) return;
    for (const engine::Ref<engine::Renderer>& held : _renderers) {
        engine::Renderer* renderer = held.Get();
        if (!renderer) continue;
        engine::Material* material = renderer->material();
        if (material && material->HasProperty(kDissolveProperty))
            material->SetFloat(kDissolveProperty, _currentBurnShaderValue);
    }
}

// ---- Game events ----------------------------------------------------------------------------------

bool Flammable::NamesThis(const GameEventInfo& payload) const {
    // Every listening Flammable receives the same global event, so the payload has to name the one
    // that is meant.
    return payload.GetObject("Flammable") == static_cast<const engine::Object*>(this);
}

void Flammable::LightReceived(const GameEventInfo& payload) {
    if (NamesThis(payload)) SetOnFire(_burnTime);
}

void Flammable::PutOutReceived(const GameEventInfo& payload) {
    if (NamesThis(payload)) PutOutFire();
}
