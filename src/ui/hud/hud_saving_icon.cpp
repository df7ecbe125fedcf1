/*
 * Fades the saving icon in and out from a single countdown that each save restarts and Update runs
 * down past zero.
 */
#include "ui/hud/hud_saving_icon.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "progression/saving/saving.h"

void HUD_SavingIcon::Start() {
    Saving::saveEvent().AddListener(this, &HUD_SavingIcon::SaveReceived);
    _iconColor = {1, 1, 1, 0};
    if (engine::Image* icon = _icon.Get()) icon->SetColor(_iconColor);
}

void HUD_SavingIcon::SaveReceived(const std::string& /*chunkId*/) {
    // Set, not added to: a save while the icon is up restarts the 2.5 s.
    _iconTimeLeft = kShowSeconds;
}

void HUD_SavingIcon::Update() {
    HUD_Element::Update();
    const float dt = engine::Time::unscaledDeltaTime();
    _iconTimeLeft = std::max(kIdleAt, _iconTimeLeft - dt);
    // At 0.05 s a frame, alpha climbs by 0.5 and falls by 0.1.
    _iconColor.a = engine::TimeExceeds(_iconTimeLeft, 0)
                       ? engine::math::MoveTowards(_iconColor.a, 1, kFadeInRate * dt)
                       : engine::math::MoveTowards(_iconColor.a, 0, kFadeOutRate * dt);
    engine::Image* icon = _icon.Get();
    if (!icon) return;
    icon->SetColor(_iconColor);
    if (engine::Animator* animation = icon->gameObject().GetComponent<engine::Animator>()) {
        // The count's floor of -10 must stay below this limit of -2, or the animation would never
        // stop.
        const bool running = engine::TimeExceeds(_iconTimeLeft, kAnimationUntil);
        if (animation->enabled() != running) animation->SetEnabled(running);
    }
}
