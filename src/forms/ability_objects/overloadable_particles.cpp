/*
 * Shows the effects that match the state of the overloadable on the same object. Update polls the
 * state for the two looping objects, while the one-off burst hangs on the event.
 */
#include "forms/ability_objects/overloadable_particles.h"

void Overloadable_Particles::Start() {
    Overloadable* overloadable = gameObject().GetComponent<Overloadable>();
    _overloadable = overloadable;
    if (overloadable)
        overloadable->overloadStateEvent().AddListener(this, &Overloadable_Particles::StateChanged);
}

// At most one of the two objects is active; in Overloaded both are off.
void Overloadable_Particles::Update() {
    const Overloadable* overloadable = _overloadable.Get();
    if (!overloadable) return;
    const Overloadable::OverloadableState state = overloadable->currentState();
    if (engine::GameObject* overloading = _overloadingParticles.Get())
        overloading->SetActive(state == Overloadable::OverloadableState::Overloading);
    if (engine::GameObject* ambient = _ambientParticles.Get())
        ambient->SetActive(state == Overloadable::OverloadableState::Idle);
}

void Overloadable_Particles::StateChanged(Overloadable::OverloadableState state) {
    if (state != Overloadable::OverloadableState::Overloaded) return;
    const Overloadable* overloadable = _overloadable.Get();
    // Needed when this subscribed before the overloadable's Start raised the restored state.
    if (overloadable && overloadable->restoredFromSave()) return;
    if (engine::ParticleSystem* burst = _overloadParticles.Get()) burst->Play();
}
