#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "player/actor/actor_behaviour.h"

class Actor_Attack;
class Actor_Input;

// Turns a player's light and heavy attack buttons into requests to his attack runner. Light presses
// walk the light list one attack per press; a heavy press plays the heavy attack at the same
// position and ends the combo. The combo starts over once the runner has been idle long enough:
// kLightChainGap while light attacks remain, `_delayBetweenCombos` after a finisher or the last light.
class Actor_PlayerAttackControl : public ActorBehaviour {
public:
    enum class AttackType : int32_t { Light = 0, Heavy = 1 };

    static constexpr float kLightChainGap = 0.4f;  // seconds of idle runner that break a light chain

    // ---- Authoring --------------------------------------------------------------------------------
    void SetLightAttacks(std::vector<const engine::Prefab*> attacks);
    void SetHeavyAttacks(std::vector<const engine::Prefab*> attacks);
    void SetDelayBetweenCombos(float seconds) { _delayBetweenCombos = seconds; }

    // ---- Queries ----------------------------------------------------------------------------------
    int attackIndex() const { return _attackIndex; }  // the position in the current combo
    // The press gate: an attack of that type remains at the current position, and no phone call,
    // recent fire shot, flame boost or cutscene rules it out. The runner's own gate comes after.
    virtual bool CanAttack(AttackType type) const;
    static const Gate kAttackButtonGate;  // the states that refuse a press

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;  // combo reset, then at most one press

private:
    int LightCount() const { return static_cast<int>(lightAttacks.size()); }
    int HeavyCount() const { return static_cast<int>(heavyAttacks.size()); }

    std::vector<engine::Ref<const engine::Prefab>> lightAttacks;  // authored, in combo order
    std::vector<engine::Ref<const engine::Prefab>> heavyAttacks;  // authored, by combo position
    float _delayBetweenCombos = 0.5f;                             // seconds, authored

    engine::Ref<Actor_Attack> _attack;
    engine::Ref<Actor_Input> _input;

    // Past both lists after a heavy finisher, so every press is refused until the combo resets.
    int _attackIndex = 0;
};
