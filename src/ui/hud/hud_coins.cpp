/*
 * Slides the coin counter by comparing the time since the last gain with the display period. A
 * gain resets that time and runs the collect triggers; Update moves the position towards shown or
 * hidden and maps it through the curve to both heights.
 */
#include "ui/hud/hud_coins.h"

#include <string>

#include "engine/runtime/time.h"
#include "foundation/gameevents/game_event_manager.h"
#include "progression/economy/coins.h"

void HUD_Coins::Start() {
    // Starting at the cap of 10, beyond the 3 s display period, keeps the counter hidden until the
    // first gain.
    _timeSinceCoinsAdded = kTimerCap;
    Coins::coinsAddedEvent().AddListener(this, &HUD_Coins::CoinsAddedReceived);
}

void HUD_Coins::CoinsAddedReceived(int) {
    _timeSinceCoinsAdded = 0;
    Corvo::Common::GameEvents::GameEventManager::ExecuteTriggerList(_collectEvents);
}

void HUD_Coins::Update() {
    HUD_Element::Update();
    const float step = engine::Time::deltaTime();
    float target = 0;
    // The digits are refreshed only while the counter is out.
    if (_timeSinceCoinsAdded < kShownSeconds) {
        if (_coinText) _coinText->SetText(std::to_string(Coins::coins()));
        target = 1;
    }
    _currentPosition = engine::math::MoveTowards(_currentPosition, target, step / kSlideSeconds);
    _timeSinceCoinsAdded = engine::math::MoveTowards(_timeSinceCoinsAdded, kTimerCap, step);
    const float t = _motionCurve.Evaluate(_currentPosition);
    SetAnchoredHeight(_coinBox.Get(), _motionRange, t);
    SetAnchoredHeight(_saveIcon.Get(), _saveIconRange, t);
}

void HUD_Coins::SetAnchoredHeight(engine::RectTransform* rect, const engine::Vector2& range, float t) {
    if (!rect) return;
    const engine::Vector2 position = rect->anchoredPosition();
    // A range of 100 to 40 at t 0.5 gives 70; x is kept.
    rect->SetAnchoredPosition({position.x, range.x + (range.y - range.x) * t});
}
