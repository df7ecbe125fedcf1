/*
 * Announces a named location by sliding a box between the two heights in _minMaxHeight, x being
 * hidden and y shown. Initialize has to come first, as it records the label's font and material
 * and parks the box; EnterLocation then fills in the content and starts the routine that slides it
 * in, waits and slides it out.
 */
#include "ui/hud/hud_location.h"

#include "engine/runtime/time.h"
#include "foundation/localisation/lingva_auto_assigner.h"
#include "foundation/localisation/lingva_data.h"
#include "world/props/trigger_object_named_location.h"

void HUD_Location::Initialize(HUD& parentHud) {
    HUD_Element::Initialize(parentHud);
    if (engine::RichTextLabel* label = _locationText.Get()) {
        _baseFont = label->font();
        _baseMaterial = label->fontSharedMaterial();
    }
    SetBoxHeight(_minMaxHeight.x);
}

void HUD_Location::EnterLocation(TriggerObject_NamedLocation* location) {
    if (!location) return;
    if (engine::RichTextLabel* label = _locationText.Get()) {
        // Passes the font and material recorded at the start, not whatever the label holds by now.
        LingvaAutoAssigner::AssignFont(label, _baseFont, _baseMaterial);
        label->SetText(Corvo::Lingva::LingvaData::ToText(location->locationName()));
    }
    if (engine::Image* image = _locationImage.Get()) image->SetSprite(location->icon());
    StartRoutine(ShowLocationRoutine());
}

float HUD_Location::boxHeight() const {
    const engine::RectTransform* box = _locationBox.Get();
    return box ? box->anchoredPosition().y : 0;
}

void HUD_Location::SetBoxHeight(float height) {
    engine::RectTransform* box = _locationBox.Get();
    if (!box) return;
    engine::Vector2 position = box->anchoredPosition();
    position.y = height;
    box->SetAnchoredPosition(position);
}

engine::Routine HUD_Location::ShowLocationRoutine() {
    const float hidden = _minMaxHeight.x;
    const float shown = _minMaxHeight.y;
    // A slide of no length is a jump: dividing by it would make the step NaN while time is frozen.
    const float length = _enterExitLength;
    if (length > 0) {
        // The step is added before the curve is read, so the last pass can go beyond 1: with a
        // length of 0.5 s and frames of 0.2 s, t runs 0.4, 0.8, 1.2.
        for (float t = 0; t < 1;) {
            t += engine::Time::deltaTime() / length;
            SetBoxHeight(hidden + (shown - hidden) * _enterCurve.Evaluate(t));
            co_await engine::NextFrame{};
        }
    }
    // Settles the box exactly on its shown height, whatever the curve gave last.
    SetBoxHeight(shown);
    co_await engine::WaitSeconds{_onScreenLength};
    if (length > 0) {
        for (float t = 0; t < 1;) {
            t += engine::Time::deltaTime() / length;
            SetBoxHeight(shown + (hidden - shown) * _exitCurve.Evaluate(t));
            co_await engine::NextFrame{};
        }
    }
    SetBoxHeight(hidden);
    co_await engine::NextFrame{};
}
