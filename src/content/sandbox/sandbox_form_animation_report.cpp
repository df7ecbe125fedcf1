/*
 * Polls the animator of the hero's current form and logs named triggers and flag changes. Update
 * finds the animator afresh through the actor on each pass, compares the flags with those last
 * shown, then reads and clears the triggers. While there is no hero, animation behaviour or
 * animator, it does nothing.
 */
#include "content/sandbox/sandbox_form_animation_report.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "presentation/animation/actor_animation.h"

namespace veyran::content {
namespace {

// The forms' own names that the report shows; the base drivers' are the hero animation report's.
constexpr const char* kFormTriggers[] = {
    "Jory/VeyranOpen",
    "Jory/VeyranClose",
    "Jory/VeyranSlap",
    "Brawnox/BlockGrab",
    "Brawnox/BlockRelease",
    "Brawnox/PickUp",
    "Brawnox/Throw",
    "Brawnox/SmashStart",
    "Brawnox/SmashSmash",
    "Brawnox/Reset",
    "Cinderjaw/FlameBoostForward",
    "Cinderjaw/FlameBoostUp",
    "Cinderjaw/CancelFlameBoost",
    "Cinderjaw/CancelFireShoot",
};
constexpr const char* kFormFlags[] = {"Jory/ScooterEnabled", "Jory/ScooterScooting", "Jory/CellPhone",
                                      "Jory/Dancing", "Cinderjaw/Shooting"};

}  // namespace

void SandboxFormAnimationReport::Update() {
    const Actor* hero = _hero.Get();
    const Actor_Animation* animation = hero ? hero->GetBehaviour<Actor_Animation>() : nullptr;
    engine::Animator* animator = animation ? animation->animator() : nullptr;
    if (!animator) return;
    const std::string& name = hero->gameObject().name();
    // A new form's model starts from its own defaults: only what changes from them is news.
    if (_animator.Get() != animator) {
        _animator = animator;
        // Also sizes the vector: the first animator always differs from the empty handle, so this
        // runs before the loop below first indexes _flags. A flag that is already on is then
        // logged at once.
        _flags.assign(std::size(kFormFlags), false);
    }
    for (size_t i = 0; i < std::size(kFormFlags); ++i) {
        const bool on = animator->GetBool(kFormFlags[i]);
        if (on == _flags[i]) continue;
        _flags[i] = on;
        engine::Log::Message("{}'s model: {} {}", name, kFormFlags[i], on ? "on" : "off");
    }
    for (const char* trigger : kFormTriggers)
        if (animator->GetTrigger(trigger)) {
            engine::Log::Message("{}'s model plays {}", name, trigger);
            // Left set, the trigger would be logged again on the next frame.
            animator->ResetTrigger(trigger);
        }
}

}  // namespace veyran::content
