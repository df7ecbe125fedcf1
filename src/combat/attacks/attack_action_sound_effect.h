#pragma once

#include <string>

#include "combat/attacks/attack_action_event.h"

// At its moment, plays its audio event once at the attacker's position (the attack object's when
// it has no actor). An empty path plays nothing.
class AttackAction_SoundEffect : public AttackAction_Event {
public:
    void SetSound(std::string path) { _sound = std::move(path); }  // authoring: "event:/..."

protected:
    void TriggerEvent() override;

private:
    std::string _sound;
};
