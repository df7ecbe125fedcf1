/*
 * Keeps the state of a machine that can be overloaded and tells listeners of its changes. Commands
 * go through ChangeState, which stores the state and then raises the event. Overload also writes a
 * custom value under SaveKey, and Start reads it back to restore the state without the burst.
 * Update polls the state to run the ambient particles, so they need no listener.
 */
#include "forms/ability_objects/overloadable.h"

#include "engine/core/log.h"
#include "foundation/gameevents/custom_values.h"

namespace {

// The fallback is the caller's own transform, so the result can be dereferenced even when no mark
// is set.
engine::Transform* MarkOr(const engine::Ref<engine::GameObject>& mark, engine::Transform& fallback) {
    engine::GameObject* object = mark.Get();
    return object ? &object->transform() : &fallback;
}

}  // namespace

engine::Transform* Overloadable::playerPosition() const {
    return MarkOr(_playerPosition, transform());
}

engine::Transform* Overloadable::cameraPosition() const {
    return MarkOr(_cameraPosition, transform());
}

engine::Vector3 Overloadable::startButtonPromptPosition() const {
    return MarkOr(_startButtonPromptPosition, transform())->position();
}

engine::Vector3 Overloadable::overchargeButtonPromptPosition() const {
    return MarkOr(_overchargeButtonPromptPosition, transform())->position();
}

bool Overloadable::Saves() const {
    return _save && !_uniqueID.empty();
}

// The state is stored before the event goes out, so a listener that reads currentState() sees the
// new value. Setting the same state again raises the event again.
void Overloadable::ChangeState(OverloadableState state) {
    _currentState = state;
    _overloadStateEvent.Invoke(state);
}

void Overloadable::BeginOverloading() {
    ChangeState(OverloadableState::Overloading);
}

void Overloadable::CancelOverloading() {
    ChangeState(OverloadableState::Idle);
}

// Works straight from Idle too. The early return keeps a repeated call from saving, raising and
// playing again.
void Overloadable::Overload() {
    if (_currentState == OverloadableState::Overloaded) return;
    if (Saves()) CustomValues::SetCustomValue(SaveKey(), 1);
    ChangeState(OverloadableState::Overloaded);
    if (engine::ParticleSystem* particles = _overloadParticles.Get()) particles->Play();
}

// Saving and loading sit together: Overload writes the value that Start reads.
void Overloadable::Start() {
    if (!_overloadParticles)
        engine::Log::Error("Overloadable on \"{}\": it has no overload particles; an overload plays none.",
                           gameObject().name());
    if (_save && _uniqueID.empty()) {
        engine::Log::Error(
            "Overloadable on \"{}\": it is saved but has no unique id, so it would share its saved "
            "state with every other such object; its overload is not remembered. Give it a unique id.",
            gameObject().name());
        return;
    }
    // Only a stored 1 counts as overloaded; with the id "gen_02" the key is
    // "Overloadables.gen_02".
    if (!Saves() || CustomValues::GetCustomValue(SaveKey()) != 1) return;
    // Overloaded in an earlier session: whatever follows the state (companions, the elevator it
    // powers) hears of it, but the overload itself (its burst) does not play again.
    _restoredFromSave = true;
    // The restored flag is already set here, so listeners can check it while they handle the
    // event.
    ChangeState(OverloadableState::Overloaded);
}

void Overloadable::Update() {
    engine::ParticleSystem* ambient = _ambientParticles.Get();
    if (!ambient) return;
    const bool running = _currentState != OverloadableState::Overloaded;
    if (running && !ambient->isPlaying()) ambient->Play();
    if (!running && ambient->isPlaying()) ambient->Stop();
}
