#pragma once

// A hero's animated model as every fighting driver drives it: a holder that trails the actor (the
// driver detaches it at initialisation), the model with its animator under the holder, and the head
// the driver turns; and the clip slots and layers of the model's state machine.

#include <string>

namespace engine {
class Animator;
class AnimatorOverrideController;
class GameObject;
}  // namespace engine
class Actor_Animation_Fighter;

namespace veyran::content {

inline constexpr float kHeroHeadHeight = 1.6f;  // metres above the feet

struct HeroModel {
    engine::GameObject* holder = nullptr;
    engine::GameObject* model = nullptr;
    engine::GameObject* head = nullptr;
    engine::Animator* animator = nullptr;
};

// The holder "<name> Mesh" under `parent`, the model "<name> Model" on it and its head "<name> Head".
HeroModel AddHeroModel(engine::GameObject& parent, const std::string& name);

// A controller "<name> Animator" with the "Falling" and "Attack" layers and the attack and
// conversation clip slots, behind the override template "<name> Overrides" that drivers copy.
engine::AnimatorOverrideController* CreateFighterSlots(const std::string& name);

// The driver drives the model: its animator, head and holder, over the given slots.
void DriveModel(Actor_Animation_Fighter& driver, const HeroModel& model,
                engine::AnimatorOverrideController* slots);

}  // namespace veyran::content
