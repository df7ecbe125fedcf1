#include "ui/hud/hud_screen_pain.h"

#include "combat/damage/actor_health_and_death.h"
#include "engine/runtime/time.h"
#include "player/actor/actor.h"

void HUD_ScreenPain::AssignActorBehaviours() {
    Actor* actor = currentActor();
    Actor_HealthAndDeath* health = actor ? actor->GetBehaviour<Actor_HealthAndDeath>() : nullptr;
    // A HUD handed to another actor must not go on flashing for the hits of the one before.
    if (Actor_HealthAndDeath* previous = _healthAndDeath.Get(); previous && previous != health)
        previous->damageEvent().RemoveListener(this, &HUD_ScreenPain::DamageReceived);
    _healthAndDeath = health;
    if (health) health->damageEvent().AddListener(this, &HUD_ScreenPain::DamageReceived);
}

void HUD_ScreenPain::DamageReceived(const DamageInfo& /*hit*/) {
    _alpha = 1;
}

void HUD_ScreenPain::Update() {
    HUD_Element::Update();
    if (engine::Image* image = _image.Get()) {
        const bool shown = _alpha > kShownAbove;
        if (image->enabled() != shown) image->SetEnabled(shown);
        if (shown) image->SetColor({_color.r, _color.g, _color.b, _alpha});
    }
    const float dt = engine::Time::deltaTime();
    // No fade time: gone at the first step that time runs (a step of dt / 0 would be NaN when frozen).
    _alpha = _fadeTime > 0 ? engine::math::MoveTowards(_alpha, 0, dt / _fadeTime) : (dt > 0 ? 0 : _alpha);
}
