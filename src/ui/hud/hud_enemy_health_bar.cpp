/*
 * Turns one enemy's damage events into a bar that fades, follows and drains. Initialize stores the
 * references and subscribes DamageReceived and DotReceived; these two only rewind timers and note
 * the health before a burst of damage. Update then works from that state each frame: first the
 * fade, then the two bars, then the position, and last the critical marker.
 */
#include "ui/hud/hud_enemy_health_bar.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/damage_info.h"
#include "engine/core/math.h"
#include "engine/runtime/time.h"
#include "player/actor/actor.h"

void HUD_EnemyHealthBar::Initialize(Actor* enemy, engine::Camera* camera, engine::RectTransform* parent) {
    _parentActor = enemy;
    _gameCamera = camera;
    _parent = parent;
    _rectTransform = gameObject().GetComponent<engine::RectTransform>();
    _initialized = true;
    _healthAndDeath = enemy ? enemy->GetBehaviour<Actor_HealthAndDeath>() : nullptr;
    if (engine::CanvasGroup* fader = _fader.Get()) fader->SetAlpha(0);
    // Starting at the cap puts the timer beyond kShownAfterHit and beyond the default damage bar
    // delay, so the very first hit counts as the start of a new burst.
    _timeSinceDamaged = kTimeSinceDamagedCap;
    SetCritScale(0);
    if (Actor_HealthAndDeath* health = _healthAndDeath.Get()) {
        health->damageEvent().AddListener(this, &HUD_EnemyHealthBar::DamageReceived);
        health->dotEvent().AddListener(this, &HUD_EnemyHealthBar::DotReceived);
    }
}

// Only the first hit of a burst notes the starting health, but each hit restarts the timer. With
// the default delay of 0.6 s, a hit of 10 at 100 health notes 90 + 10 = 100, and another hit 0.3 s
// later leaves that 100 in place.
void HUD_EnemyHealthBar::DamageReceived(const DamageInfo& hit) {
    const Actor_HealthAndDeath* health = _healthAndDeath.Get();
    if (!health) return;
    // The damage event comes after the hit has been taken: adding it back gives the health before.
    if (_timeSinceDamaged > _damageBarDelay) _mostRecentHealthValue = health->currentHealth() + hit.amount;
    _timeSinceDamaged = 0;
    // Bringing the timer back under kCritAnimationLength lets Update drive the marker again; a
    // further critical hit restarts the curve from its beginning.
    if (hit.crit) _critAnimationTimer = 0;
}

void HUD_EnemyHealthBar::DotReceived(float /*amount*/) {
    const Actor_HealthAndDeath* health = _healthAndDeath.Get();
    if (!health) return;
    // A tick is told before it applies, so the health now is the health before it.
    if (_timeSinceDamaged > _damageBarDelay) _mostRecentHealthValue = health->currentHealth();
    _timeSinceDamaged = 0;
}

bool HUD_EnemyHealthBar::IsVisible() const {
    const Actor* enemy = _parentActor.Get();
    const Actor_HealthAndDeath* health = _healthAndDeath.Get();
    const engine::Camera* camera = _gameCamera.Get();
    if (!_initialized || !enemy || !health || !health->hasBeenDamaged()) return false;
    if (_timeSinceDamaged > kShownAfterHit || _behindCamera) return false;
    return camera &&
           glm::distance(camera->transform().position(), enemy->transform().position()) <= kMaxDistance;
}

float HUD_EnemyHealthBar::alpha() const {
    const engine::CanvasGroup* fader = _fader.Get();
    return fader ? fader->alpha() : 0;
}

float HUD_EnemyHealthBar::barValue() const {
    const engine::Slider* bar = _bar.Get();
    return bar ? bar->value() : 0;
}

float HUD_EnemyHealthBar::damageValue() const {
    const engine::Slider* bar = _damageBar.Get();
    return bar ? bar->value() : 0;
}

float HUD_EnemyHealthBar::critScale() const {
    const engine::RectTransform* crit = _crit.Get();
    return crit ? crit->transform().localScale().x : 0;
}

// The three axes share one scale, which is why critScale can read x alone.
void HUD_EnemyHealthBar::SetCritScale(float scale) {
    if (engine::RectTransform* crit = _crit.Get()) crit->transform().SetLocalScale({scale, scale, scale});
}

void HUD_EnemyHealthBar::Update() {
    const float dt = engine::Time::deltaTime();
    if (engine::CanvasGroup* fader = _fader.Get())
        fader->SetAlpha(IsVisible() ? engine::math::MoveTowards(fader->alpha(), 1, kFadeInRate * dt)
                                    : engine::math::MoveTowards(fader->alpha(), 0, kFadeOutRate * dt));

    if (const Actor_HealthAndDeath* health = _healthAndDeath.Get()) {
        _timeSinceDamaged = std::min(_timeSinceDamaged + dt, kTimeSinceDamagedCap);
        // Fits a living enemy's health into the range kSliver to 1: 50 of 100 health gives 0.025 +
        // 0.975 * 0.5 = 0.5125. At kDeadHealth or below the floor is dropped, so the bar can
        // empty.
        const float floor = health->currentHealth() <= kDeadHealth ? 0 : kSliver;
        const float maxHealth = health->maxHealth();
        const float barValue = floor + (1 - floor) * health->currentHealth() / maxHealth;
        if (engine::Slider* bar = _bar.Get()) bar->SetValue(barValue);
        if (engine::Slider* damage = _damageBar.Get()) {
            // Once the delay has passed, the second bar closes a share of the gap each frame, and
            // the cap of 1 keeps a long frame from overshooting. Its target lies 0.01 below the
            // main bar, so it ends up under that value. Until then it holds at the health noted
            // before the burst, scaled like the main bar.
            if (_timeSinceDamaged > _damageBarDelay)
                damage->SetValue(damage->value() +
                                 (barValue - 0.01f - damage->value()) * std::min(1.f, 16 * dt));
            else
                damage->SetValue(floor + (1 - floor) * _mostRecentHealthValue / maxHealth);
        }
    }

    const engine::Camera* camera = _gameCamera.Get();
    const engine::RectTransform* parent = _parent.Get();
    const Actor* enemy = _parentActor.Get();
    if (camera && parent && enemy) {
        const engine::Vector3 viewport =
            camera->WorldToViewportPoint(enemy->transform().position() + engine::Vector3(0, kHeightAbove, 0));
        _behindCamera = viewport.z < 0;
        // The fade above ran with the previous frame's flag and lowers alpha only gradually, so a
        // bar whose enemy has just passed behind the camera is cut off here.
        if (_behindCamera)
            if (engine::CanvasGroup* fader = _fader.Get()) fader->SetAlpha(0);
        const engine::RectTransform::Rect rect = parent->rect();
        // Moves the origin to the middle of the rectangle: a viewport x of 0.75 in a width of 1920
        // gives 1440 - 960 = 480, and 0.5 gives 0.
        if (engine::RectTransform* own = _rectTransform.Get())
            own->SetAnchoredPosition(
                {viewport.x * rect.width - rect.width / 2, viewport.y * rect.height - rect.height / 2});
    }

    // The cap lies beyond kCritAnimationLength, so an idle timer leaves the marker's scale alone.
    _critAnimationTimer = std::min(_critAnimationTimer + dt, kCritTimerCap);
    if (_critAnimationTimer < kCritAnimationLength) SetCritScale(_critCurve.Evaluate(_critAnimationTimer));
}
