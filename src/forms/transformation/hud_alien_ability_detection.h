#pragma once

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "ui/hud/hud_element.h"

class Actor_AlienAbilityDetection;
class Actor_Conversation;
class Actor_Player;
class Actor_Transformation;

// The ability hint's icon, floating over the player: the suggested form's icon (the mystery sprite
// while that form is locked), pulsing gently; it shrinks away when nothing is suggested or the
// suggested form is disabled, and hides while a conversation stops gameplay.
class HUD_AlienAbilityDetection : public HUD_Element {
public:
    static constexpr float kPulseSpeed = 8;  // radians per game second
    static constexpr float kPulseLow = 0.875f, kPulseHigh = 1.125f;
    static constexpr float kScaleFollow = 20;  // per second, of the remaining way

    // ---- Called by the HUD ------------------------------------------------------------------------
    void Initialize(HUD& parentHud) override;  // takes the HUD canvas's rectangle
    void AssignActorBehaviours() override;
    bool CanDisplay() const override;  // false while the conversation stops gameplay

    // ---- Authoring --------------------------------------------------------------------------------
    void SetIconImage(engine::Image* image) { _iconImage = image; }
    void SetMysterySprite(engine::Ref<engine::Sprite> sprite) { _mysterySprite = sprite; }

protected:
    void Update() override;  // the base visibility, then the icon's picture, place and size

private:
    void UpdateImageVisuals();
    void PositionAndScaleImage();
    bool SuggestionEnabled() const;

    engine::Ref<engine::Image> _iconImage;
    engine::Ref<engine::Sprite> _mysterySprite;  // for a locked form
    engine::Ref<engine::RectTransform> _canvasRectTransform;
    engine::Ref<Actor_Conversation> _conversation;
    engine::Ref<Actor_AlienAbilityDetection> _alienAbilityDetection;
    engine::Ref<Actor_Transformation> _transformation;
    engine::Ref<Actor_Player> _player;
};
