/*
 * Plays queued alert payloads one at a time on a single sliding box. Start parks the box at its
 * hidden x, subscribes to the shared event and starts QueueRoutine, which takes the oldest payload
 * and waits for the whole of SlideInRoutine before it looks at the queue again. Each alert
 * therefore has the labels, icon and slider to itself until its last wait ends.
 */
#include "ui/hud/hud_slide_in_alert.h"

#include <algorithm>

#include "engine/runtime/time.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/localisation/lingva_auto_assigner.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/utility/global_references.h"

using Corvo::Common::GameEvents::GameEventInfo;

void HUD_SlideInAlert::SlideInPopupReceived(const GameEventInfo& payload) {
    _popupQueue.push_back(payload);
}

float HUD_SlideInAlert::sliderX() const {
    const engine::RectTransform* slider = _slider.Get();
    return slider ? slider->anchoredPosition().x : 0;
}

void HUD_SlideInAlert::Start() {
    if (engine::RectTransform* slider = _slider.Get())
        slider->SetAnchoredPosition({_positionRange.x, slider->anchoredPosition().y});
    if (GlobalReferences* globals = GlobalReferences::instance())
        if (globals->slideInPopupEvent)
            Corvo::Common::GameEvents::GameEventManager::AddListener(globals->slideInPopupEvent.Get(), this,
                                                                     &HUD_SlideInAlert::SlideInPopupReceived);
    // Read before the first alert hands the label to AssignFont. The title's font and material
    // serve as the base for the body too.
    if (engine::RichTextLabel* title = _popupTextTitle.Get()) {
        _baseFont = title->font();
        _baseMaterial = title->fontSharedMaterial();
    }
    StartRoutine(QueueRoutine());
}

engine::Routine HUD_SlideInAlert::QueueRoutine() {
    for (;;) {
        if (!_popupQueue.empty()) {
            GameEventInfo payload = std::move(_popupQueue.front());
            // Popped before the wait, so popupQueue() no longer counts the alert on show.
            _popupQueue.pop_front();
            co_await SlideInRoutine(std::move(payload));
        }
        // Reached on every pass, even with an empty queue; without it the loop would spin and
        // never give control back.
        co_await engine::NextFrame{};
    }
}

void HUD_SlideInAlert::PlaceSlider(float t) {
    engine::RectTransform* slider = _slider.Get();
    if (!slider) return;
    // The clamp keeps the box within its range when t or the curve overshoots. A range of -300 to
    // 20 at blend 0.5 gives x = -140.
    const float blend = std::clamp(_slideCurve.Evaluate(t), 0.f, 1.f);
    slider->SetAnchoredPosition(
        {_positionRange.x + (_positionRange.y - _positionRange.x) * blend, slider->anchoredPosition().y});
}

std::string HUD_SlideInAlert::Compose(const GameEventInfo& payload, const char* lingvaName,
                                      const char* customValueName) const {
    std::string text =
        Corvo::Lingva::LingvaData::ToText(payload.GetObject<Corvo::Lingva::LingvaData>(lingvaName));
    // The counter is added only when the payload names a custom value: "Wolves" with value 3 and
    // maximum 5 reads "Wolves 3/5".
    if (const std::string& custom = payload.GetString(customValueName); !custom.empty())
        text += " " + std::to_string(CustomValues::GetCustomValue(custom)) + "/" +
                std::to_string(payload.GetInt("MaxCustomValue"));
    return text;
}

engine::Routine HUD_SlideInAlert::SlideInRoutine(GameEventInfo payload) {
    _current = std::move(payload);
    _showing = true;
    ++_alertsStarted;
    for (engine::RichTextLabel* label : {_popupTextTitle.Get(), _popupTextBody.Get()})
        LingvaAutoAssigner::AssignFont(label, _baseFont, _baseMaterial);
    if (engine::RichTextLabel* title = _popupTextTitle.Get())
        title->SetText(Compose(_current, "TitleLingva", "CustomValueTitle"));
    if (engine::RichTextLabel* body = _popupTextBody.Get())
        body->SetText(Compose(_current, "BodyLingva", "CustomValueBody"));
    if (engine::Image* icon = _icon.Get()) icon->SetSprite(_current.GetObject<engine::Sprite>("Icon"));

    co_await engine::WaitSeconds{kEdgeWait};
    // A slide of no length is a jump: dividing by it would make the position NaN (0 / 0 while time
    // is frozen, or infinity less infinity on the way out).
    const bool slides = _slideLength > 0;
    float t = 0;
    if (slides) {
        while (t < 1) {
            // May step past 1: a length of 1 with frames of 0.375 gives 0.375, 0.75, 1.125. The
            // slide out starts from that overshoot and ends on the first t below 0, here -0.375.
            t += engine::Time::deltaTime() / _slideLength;
            PlaceSlider(t);
            co_await engine::NextFrame{};
        }
    } else {
        t = 1;
        PlaceSlider(t);
    }
    co_await engine::WaitSeconds{kHoldTime};
    if (slides) {
        while (t >= 0) {
            t -= engine::Time::deltaTime() / _slideLength;
            PlaceSlider(t);
            co_await engine::NextFrame{};
        }
    } else {
        PlaceSlider(-1);
    }
    co_await engine::WaitSeconds{kEdgeWait};
    _showing = false;
}
