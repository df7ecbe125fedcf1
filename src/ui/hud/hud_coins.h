#pragma once

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "ui/hud/hud_element.h"

// The coin counter: after each gain it slides into view (with the saving icon beside it) for three
// seconds of game time, showing the purse, then slides out again. A removal alone never shows it.
class HUD_Coins : public HUD_Element {
public:
    static constexpr float kShownSeconds = 3;       // after the last gain
    static constexpr float kSlideSeconds = 0.333f;  // a full slide in or out
    static constexpr float kTimerCap = 10;

    // A gain: shows the counter afresh and runs the collect triggers. The amount is not used.
    void CoinsAddedReceived(int amount);

    // ---- Queries ----------------------------------------------------------------------------------
    float timeSinceCoinsAdded() const { return _timeSinceCoinsAdded; }
    float currentPosition() const { return _currentPosition; }  // 0 hidden, 1 shown

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCoinText(engine::RichTextLabel* text) { _coinText = text; }
    void SetCoinBox(engine::RectTransform* box) { _coinBox = box; }
    void SetSaveIcon(engine::RectTransform* icon) { _saveIcon = icon; }
    // Over 0 (hidden) to 1 (shown): the fraction of each range at a slide amount.
    void SetMotionCurve(engine::AnimationCurve curve) { _motionCurve = std::move(curve); }
    // Anchored heights of the box and of the icon at curve values 0 and 1.
    void SetMotionRange(const engine::Vector2& range) { _motionRange = range; }
    void SetSaveIconRange(const engine::Vector2& range) { _saveIconRange = range; }
    void SetCollectEvents(Corvo::Common::GameEvents::GameEventTriggerList events) {
        _collectEvents = std::move(events);
    }

protected:
    void Update() override;

private:
    void Start() override;
    static void SetAnchoredHeight(engine::RectTransform* rect, const engine::Vector2& range, float t);

    engine::Ref<engine::RichTextLabel> _coinText;
    engine::Ref<engine::RectTransform> _coinBox;
    engine::Ref<engine::RectTransform> _saveIcon;
    engine::AnimationCurve _motionCurve;
    engine::Vector2 _motionRange{0, 0};
    engine::Vector2 _saveIconRange{0, 0};
    Corvo::Common::GameEvents::GameEventTriggerList _collectEvents;
    float _timeSinceCoinsAdded = kTimerCap;  // game seconds, capped
    float _currentPosition = 0;
};
