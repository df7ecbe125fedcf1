#pragma once

#include <utility>

#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

class Actor;
class Actor_HealthAndDeath;
struct DamageInfo;

// One enemy's health bar in a player's HUD: it follows the enemy on that player's camera, fades in
// once the enemy has been hit and out when it has been left alone, trails recent damage with a
// second bar and pops a marker on a critical hit. All timing is game time.
class HUD_EnemyHealthBar : public engine::Component {
public:
    static constexpr float kHeightAbove = 2;       // metres above the enemy's origin
    static constexpr float kShownAfterHit = 7.5f;  // game seconds after the latest hit
    static constexpr float kMaxDistance = 30;      // metres from the camera
    static constexpr float kTimeSinceDamagedCap = 100;
    static constexpr float kCritAnimationLength = 2;  // game seconds the marker follows its curve
    static constexpr float kCritTimerCap = 10;
    static constexpr float kFadeInRate = 4;   // alpha per second
    static constexpr float kFadeOutRate = 2;  // alpha per second
    static constexpr float kSliver = 0.025f;  // the least a living enemy's bar shows
    static constexpr float kDeadHealth = 0.0001f;

    // Follows `enemy` on `camera`, placed in `parent`'s rectangle; hidden until the first hit.
    void Initialize(Actor* enemy, engine::Camera* camera, engine::RectTransform* parent);

    void DamageReceived(const DamageInfo& hit);
    void DotReceived(float amount);  // a raw negative health change, raised before it applies

    // ---- Queries ----------------------------------------------------------------------------------
    // Initialised, its enemy present and hit at least once, within kShownAfterHit of the latest
    // hit, in front of the camera and within kMaxDistance of it.
    bool IsVisible() const;
    Actor* parentActor() const { return _parentActor.Get(); }
    float alpha() const;        // the fader's; 0 without one
    float barValue() const;     // 0 without a bar
    float damageValue() const;  // 0 without a damage bar
    float critScale() const;    // the marker's x scale; 0 without one
    bool behindCamera() const { return _behindCamera; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetFader(engine::CanvasGroup* fader) { _fader = fader; }
    void SetBar(engine::Slider* bar) { _bar = bar; }
    void SetDamageBar(engine::Slider* bar) { _damageBar = bar; }
    void SetCrit(engine::RectTransform* crit) { _crit = crit; }
    void SetCritCurve(engine::AnimationCurve curve) { _critCurve = std::move(curve); }  // over 0..2 s
    void SetDamageBarDelay(float seconds) { _damageBarDelay = seconds; }

private:
    void Update() override;
    void SetCritScale(float scale);

    engine::Ref<engine::CanvasGroup> _fader;
    engine::Ref<engine::Slider> _bar;
    engine::Ref<engine::Slider> _damageBar;
    engine::Ref<engine::RectTransform> _crit;
    engine::AnimationCurve _critCurve = engine::AnimationCurve::Linear(0, 1, kCritAnimationLength, 0);
    bool _initialized = false;
    engine::Ref<Actor_HealthAndDeath> _healthAndDeath;
    engine::Ref<engine::Camera> _gameCamera;
    engine::Ref<engine::RectTransform> _parent;
    bool _behindCamera = false;
    engine::Ref<engine::RectTransform> _rectTransform;
    float _mostRecentHealthValue = 0;  // health before the current burst of damage
    float _timeSinceDamaged = 0;       // game seconds, capped; kTimeSinceDamagedCap once initialised
    float _damageBarDelay = 0.6f;      // game seconds the damage bar holds before it drains
    float _critAnimationTimer = kCritTimerCap;
    engine::Ref<Actor> _parentActor;
};
