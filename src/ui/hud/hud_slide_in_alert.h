#pragma once

#include <deque>
#include <utility>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/font_material.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/gameevents/game_event_info.h"
#include "ui/hud/hud_element.h"

// Short notices that slide in from the side of a player's screen, one after the other. Requests
// come through the shared slide-in game event and, for the mission reminder, straight from code.
// All timing is game time: a pause or a popup holds an alert where it is.
class HUD_SlideInAlert : public HUD_Element {
public:
    // Queues one alert built from the payload (title text object "TitleLingva", icon "Icon", ...).
    void SlideInPopupReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);

    // ---- Queries ----------------------------------------------------------------------------------
    // The alerts waiting to be shown, oldest first; the one on show has left it.
    const std::deque<Corvo::Common::GameEvents::GameEventInfo>& popupQueue() const { return _popupQueue; }
    // The payload of the alert on show (from its first wait to its last), or none between alerts.
    const Corvo::Common::GameEvents::GameEventInfo* currentAlert() const {
        return _showing ? &_current : nullptr;
    }
    int alertsStarted() const { return _alertsStarted; }  // since the element started
    float sliderX() const;                                // the box's anchored x; 0 without a box

    bool CanDisplay() const override { return _popupBoxActive; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetPopupBoxActive(bool active) { _popupBoxActive = active; }
    void SetSlideLength(float seconds) { _slideLength = seconds; }
    void SetSlideCurve(engine::AnimationCurve curve) { _slideCurve = std::move(curve); }  // over 0..1
    void SetTitleText(engine::RichTextLabel* label) { _popupTextTitle = label; }
    void SetBodyText(engine::RichTextLabel* label) { _popupTextBody = label; }
    void SetIcon(engine::Image* icon) { _icon = icon; }
    // x: the box's anchored x when hidden, y: when shown.
    void SetPositionRange(const engine::Vector2& range) { _positionRange = range; }
    void SetSlider(engine::RectTransform* slider) { _slider = slider; }

    static constexpr float kEdgeWait = 0.25f;  // game seconds before the slide in and after the slide out
    static constexpr float kHoldTime = 4;      // game seconds shown

private:
    void Start() override;
    engine::Routine QueueRoutine();
    engine::Routine SlideInRoutine(Corvo::Common::GameEvents::GameEventInfo payload);
    void PlaceSlider(float t);
    std::string Compose(const Corvo::Common::GameEvents::GameEventInfo& payload, const char* lingvaName,
                        const char* customValueName) const;

    float _slideLength = 1;  // game seconds of each slide
    engine::AnimationCurve _slideCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<engine::RichTextLabel> _popupTextTitle;
    engine::Ref<engine::RichTextLabel> _popupTextBody;
    engine::Ref<engine::Image> _icon;
    engine::Vector2 _positionRange{0, 0};
    engine::Ref<engine::RectTransform> _slider;
    bool _popupBoxActive = true;  // the box's visibility
    engine::Ref<engine::FontAsset> _baseFont;
    engine::Ref<engine::FontMaterial> _baseMaterial;
    std::deque<Corvo::Common::GameEvents::GameEventInfo> _popupQueue;
    Corvo::Common::GameEvents::GameEventInfo _current;
    bool _showing = false;
    int _alertsStarted = 0;
};
