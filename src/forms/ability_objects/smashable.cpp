/*
 * Keeps the state of a breakable obstacle, raises its changes and hides the intact object once it
 * is smashed. SMASH stores a custom value under SaveKey, and Start reads it to bring back the
 * smashed state without particles. The position getters serve authored marks and fall back to the
 * obstacle's own transform.
 */
#include "forms/ability_objects/smashable.h"

#include "foundation/gameevents/custom_values.h"

namespace {

engine::Transform* MarkOr(const engine::Ref<engine::GameObject>& mark, engine::Transform& fallback) {
    engine::GameObject* object = mark.Get();
    return object ? &object->transform() : &fallback;
}

}  // namespace

engine::Transform* Smashable::playerPosition() const {
    return MarkOr(_playerPosition, transform());
}

engine::Transform* Smashable::cameraPosition() const {
    return MarkOr(_cameraPosition, transform());
}

engine::Vector3 Smashable::startButtonPromptPosition() const {
    return MarkOr(_startButtonPromptPosition, transform())->position();
}

engine::Vector3 Smashable::smashButtonPromptPosition() const {
    return MarkOr(_smashButtonPromptPosition, transform())->position();
}

bool Smashable::Saves() const {
    return _save && !_uniqueID.empty();
}

// Stores first and raises second, so listeners that query currentState() agree with the argument
// they are given.
void Smashable::ChangeState(SmashableState state) {
    _currentState = state;
    _smashChangeStateEvent.Invoke(state);
}

void Smashable::BeginSmashing() {
    ChangeState(SmashableState::Smashing);
}

void Smashable::CancelSmashing() {
    ChangeState(SmashableState::Idle);
}

// Does not require Smashing first. The value is saved before the event is raised, so a listener
// that reads it finds the smash recorded; the obstacle is hidden last, after listeners have run.
void Smashable::SMASH() {
    if (_currentState == SmashableState::Smashed) return;
    if (Saves()) CustomValues::SetCustomValue(SaveKey(), 1);
    ChangeState(SmashableState::Smashed);
    if (engine::ParticleSystem* particles = _smashParticles.Get()) particles->Play();
    if (engine::GameObject* obstacle = _smashableObject.Get()) obstacle->SetActive(false);
}

// Saving and loading sit together: SMASH writes the value that Start reads.
void Smashable::Start() {
    if (!_smashParticles)
        engine::Log::Error("Smashable on \"{}\": it has no smash particles; a smash plays none.",
                           gameObject().name());
    if (!_smashableObject)
        engine::Log::Error("Smashable on \"{}\": it has no intact object; a smash hides nothing.",
                           gameObject().name());
    // Without an id the key would be the bare prefix "Smashables.". Saves() is false in this case
    // as well, so SMASH writes nothing either.
    if (_save && _uniqueID.empty()) {
        engine::Log::Error(
            "Smashable on \"{}\": it is saved but has no unique id, so it would share its saved state "
            "with every other such object; its smash is not remembered. Give it a unique id.",
            gameObject().name());
        return;
    }
    if (!Saves() || CustomValues::GetCustomValue(SaveKey()) != 1) return;
    // Smashed in an earlier session: the obstacle is gone and everything that follows the state
    // (companions, listeners) hears of it, but the smash itself (particles) does not play again.
    _restoredFromSave = true;
    // On a restore the obstacle is hidden before the event, so listeners find the scene already in
    // its smashed form.
    if (engine::GameObject* obstacle = _smashableObject.Get()) obstacle->SetActive(false);
    ChangeState(SmashableState::Smashed);
}
