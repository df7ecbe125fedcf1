/*
 * Keeps one combo position for both attack lists and moves it only when the runner accepts a
 * request. Each update first lets an idle runner reset the position, then handles one press.
 */
#include "combat/attacks/actor_player_attack_control.h"

#include "combat/attacks/actor_attack.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"

// The combo position is kept, so a list swapped during a combo continues at the same index.
void Actor_PlayerAttackControl::SetLightAttacks(std::vector<const engine::Prefab*> attacks) {
    lightAttacks.assign(attacks.begin(), attacks.end());
}

void Actor_PlayerAttackControl::SetHeavyAttacks(std::vector<const engine::Prefab*> attacks) {
    heavyAttacks.assign(attacks.begin(), attacks.end());
}

constinit const Gate Actor_PlayerAttackControl::kAttackButtonGate = [] {
    using enum GateState;
    return Gate({PhoneRinging, ShotFireRecently, FlameBoosting, InCutscene});
}();

// UpdateBehaviour indexes the lists straight after this check, so an override must keep the range
// test.
bool Actor_PlayerAttackControl::CanAttack(AttackType type) const {
    const int available = type == AttackType::Light ? LightCount() : HeavyCount();
    if (_attackIndex >= available) return false;
    return GateAllows(kAttackButtonGate);
}

void Actor_PlayerAttackControl::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _attack = GetBehaviour<Actor_Attack>();
    _input = GetBehaviour<Actor_Input>();
}

void Actor_PlayerAttackControl::UpdateBehaviour() {
    Actor_Attack* runner = _attack.Get();
    const Actor_Input* input = _input.Get();
    if (!runner || !input) return;

    const float idle = runner->timeSinceAttackEnded();
    // The idle time is 0 while anything is queued or attacking, so a combo cannot lapse during its
    // own attacks.
    if (_attackIndex < LightCount() ? idle > kLightChainGap : idle > _delayBetweenCombos) _attackIndex = 0;

    const InputSystem_Character* character = input->inputSystem_Character();
    if (!character) return;
    // A refused press leaves the position alone; the runner logs a missing template and refuses it.
    if (character->attackLight.onDown()) {
        // A light press wins over a heavy one in the same frame, even when it is refused.
        if (CanAttack(AttackType::Light) && runner->TryAttack(lightAttacks[_attackIndex].Get()))
            ++_attackIndex;
    } else if (character->attackHeavy.onDown()) {
        // With three light and two heavy attacks the position becomes 6, past both lists.
        if (CanAttack(AttackType::Heavy) && runner->TryAttack(heavyAttacks[_attackIndex].Get()))
            _attackIndex = LightCount() + HeavyCount() + 1;
    }
}
