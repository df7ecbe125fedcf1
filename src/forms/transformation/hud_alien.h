#pragma once

#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "ui/hud/hud_element.h"

class Actor_Conversation;
class Actor_HealthAndDeath;
class Actor_Input;
class Actor_Player;
class Actor_Transformation;

// The form panel of a player's HUD: the current form's icon, the health bar, the two ability icons
// with the buttons that use them on the player's device, and the four quick-switch slots. The lead
// player sees the first hero's icons, the second player the second hero's, whatever the
// configuration forces. The panel hides while a conversation stops gameplay.
//
// The health bar stands still while its mask slides: at full health the mask is at x = -38, empty
// at x = -185.5 (the art's pixels).
class HUD_Alien : public HUD_Element {
public:
    static constexpr float kMaskSpan = 147.5f;     // pixels the mask slides from empty to full
    static constexpr float kMaskEmptyX = -185.5f;  // pixels
    static constexpr float kBubblesSpan = 70.1f;   // the bubble strip's slide, in its own units
    static constexpr float kBubblesEmptyX = -73.6f;
    static constexpr float kBubblesY = -6.2f;
    static constexpr float kBubblesZ = -43;
    static constexpr float kBubbleRatePerHealth = 50;  // particles per second at full health
    static constexpr float kEdgeBubblesBelow = 0.95f;  // health fraction under which the edge bubbles

    // ---- HUD calls --------------------------------------------------------------------------------
    void AssignActorBehaviours() override;  // caches input, form switch, health, conversation, player
    bool CanDisplay() const override;       // false while a conversation stops gameplay
    // Shows or hides the health-bar group's object; nothing without one.
    void SetActive(bool active);

    // ---- Authoring --------------------------------------------------------------------------------
    struct Parts {
        engine::GameObject* alienBox = nullptr;
        engine::Image* alienImage = nullptr;
        engine::Image* favoriteLeftImage = nullptr;
        engine::Image* favoriteRightImage = nullptr;
        engine::Image* favoriteUpImage = nullptr;
        engine::Image* favoriteDownImage = nullptr;
        engine::RectTransform* hpBarMask = nullptr;
        engine::RectTransform* hpBar = nullptr;
        engine::ParticleSystem* edgeBubblesParticles = nullptr;
        engine::ParticleSystem* barBubbleParticles = nullptr;
        engine::RectTransform* barBubblesTransform = nullptr;
        engine::Image* ablityLeftImage = nullptr;
        engine::Image* abilityRightImage = nullptr;
        engine::Image* leftAbilityTriggerImage = nullptr;
        engine::Image* rightAbilityTriggerImage = nullptr;
    };
    void SetParts(const Parts& parts);
    void SetHpBarParent(engine::RectTransform* group) { _hpBarParent = group; }
    void SetSlotSprites(engine::Sprite* noFavorite, engine::Sprite* disabledFavorite) {
        _noFavoriteSprite = noFavorite;
        _disabledFavoriteSprite = disabledFavorite;
    }

protected:
    void Update() override;

private:
    void UpdateHealth();
    void UpdateIcons();
    void UpdateSlots();

    engine::Ref<engine::GameObject> _alienBox;
    engine::Ref<engine::Image> _alienImage;
    engine::Ref<engine::Image> _favoriteLeftImage, _favoriteRightImage, _favoriteUpImage, _favoriteDownImage;
    engine::Ref<engine::Sprite> _noFavoriteSprite, _disabledFavoriteSprite;
    engine::Ref<engine::RectTransform> _hpBarParent;  // the health-bar group; the bar stands on it
    engine::Ref<engine::RectTransform> _hpBarMask, _hpBar;
    engine::Ref<engine::ParticleSystem> _edgeBubblesParticles, _barBubbleParticles;
    engine::Ref<engine::RectTransform> _barBubblesTransform;
    engine::Ref<engine::Image> _ablityLeftImage, _abilityRightImage;
    engine::Ref<engine::Image> _leftAbilityTriggerImage, _rightAbilityTriggerImage;

    // Cached from the HUD's actor; each may be none.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Transformation> _transformation;
    engine::Ref<Actor_HealthAndDeath> _healthAndDeath;
    engine::Ref<Actor_Conversation> _conversation;
    engine::Ref<Actor_Player> _player;
};
