#pragma once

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
#include "ui/hud/hud_element.h"

class TriggerObject_NamedLocation;

// The banner that slides down with a place's name and icon when the player walks into a named
// location, stays a while and slides back, all in game time (a pause holds it where it is). Each
// entry runs its own slide: a second place entered while one shows starts a second slide over the
// first instead of cutting it short.
class HUD_Location : public HUD_Element {
public:
    // Base, then the label's authored font and material are remembered (the base every language's
    // font is chosen from) and the box is put at the hidden height.
    void Initialize(HUD& parentHud) override;
    // Shows `location`'s name in the current language (re-fonted for it) and its icon, and starts a
    // slide. None does nothing.
    void EnterLocation(TriggerObject_NamedLocation* location);

    // ---- Queries ----------------------------------------------------------------------------------
    float boxHeight() const;  // the box's vertical anchored position; 0 without a box

    // ---- Authoring --------------------------------------------------------------------------------
    void SetLocationBox(engine::RectTransform* box) { _locationBox = box; }
    void SetLocationImage(engine::Image* image) { _locationImage = image; }
    void SetLocationText(engine::RichTextLabel* text) { _locationText = text; }
    // x: hidden height, y: shown height (the box's vertical anchored position).
    void SetMinMaxHeight(const engine::Vector2& minMax) { _minMaxHeight = minMax; }
    void SetEnterCurve(engine::AnimationCurve curve) { _enterCurve = std::move(curve); }  // over 0..1
    void SetExitCurve(engine::AnimationCurve curve) { _exitCurve = std::move(curve); }    // over 0..1
    void SetEnterExitLength(float seconds) { _enterExitLength = seconds; }
    void SetOnScreenLength(float seconds) { _onScreenLength = seconds; }

private:
    engine::Routine ShowLocationRoutine();
    void SetBoxHeight(float height);

    engine::Ref<engine::RectTransform> _locationBox;
    engine::Ref<engine::Image> _locationImage;
    engine::Ref<engine::RichTextLabel> _locationText;
    engine::Vector2 _minMaxHeight{0, 0};
    engine::AnimationCurve _enterCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve _exitCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _enterExitLength = 0.5f;  // game seconds per slide
    float _onScreenLength = 3;      // game seconds shown
    engine::Ref<engine::FontAsset> _baseFont;
    engine::Ref<engine::FontMaterial> _baseMaterial;
};
