/*
 * Redraws one player's form panel by polling: each update reads the cached behaviours of the HUD's
 * actor and writes the result straight into the authored images, bar and particle systems.
 * SetParts and the inline setters supply those parts, and AssignActorBehaviours supplies the
 * behaviours, so both come before the panel has something to show. Update then runs three
 * independent steps, for health, icons and slots. Parts and behaviours may each be none, and a
 * step passes over what it lacks.
 */
#include "forms/transformation/hud_alien.h"

#include <string>

#include "combat/damage/actor_health_and_death.h"
#include "engine/core/math.h"
#include "engine/scene/transform.h"
#include "forms/transformation/actor_transformation.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_character.h"
#include "story/conversations/actor_conversation.h"

using Direction = Actor_Transformation::FavoriteDirection;

namespace {

// Compares first, so a component already in the wanted state gets no SetActive call although
// Update asks on each pass.
void SetObjectActive(engine::Component* component, bool active) {
    if (component && component->gameObject().activeSelf() != active)
        component->gameObject().SetActive(active);
}

// A missing sprite hides the image rather than showing a blank rectangle.
void ShowSprite(engine::Image* image, const engine::Ref<engine::Sprite>& sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    image->SetEnabled(static_cast<bool>(sprite));
}

}  // namespace

// Replaces the whole set: a part left out of the argument becomes none. The health-bar group and
// the two slot sprites are not in it and keep their values.
void HUD_Alien::SetParts(const Parts& parts) {
    _alienBox = parts.alienBox;
    _alienImage = parts.alienImage;
    _favoriteLeftImage = parts.favoriteLeftImage;
    _favoriteRightImage = parts.favoriteRightImage;
    _favoriteUpImage = parts.favoriteUpImage;
    _favoriteDownImage = parts.favoriteDownImage;
    _hpBarMask = parts.hpBarMask;
    _hpBar = parts.hpBar;
    _edgeBubblesParticles = parts.edgeBubblesParticles;
    _barBubbleParticles = parts.barBubbleParticles;
    _barBubblesTransform = parts.barBubblesTransform;
    _ablityLeftImage = parts.ablityLeftImage;
    _abilityRightImage = parts.abilityRightImage;
    _leftAbilityTriggerImage = parts.leftAbilityTriggerImage;
    _rightAbilityTriggerImage = parts.rightAbilityTriggerImage;
}

void HUD_Alien::SetActive(bool active) {
    if (engine::RectTransform* group = _hpBarParent.Get()) group->gameObject().SetActive(active);
}

// The other methods read only these cached references, so a change of actor shows once this has
// run again. With no actor, all five are cleared.
void HUD_Alien::AssignActorBehaviours() {
    const Actor* actor = currentActor();
    _input = actor ? actor->GetBehaviour<Actor_Input>() : nullptr;
    _transformation = actor ? actor->GetBehaviour<Actor_Transformation>() : nullptr;
    _healthAndDeath = actor ? actor->GetBehaviour<Actor_HealthAndDeath>() : nullptr;
    _conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
    _player = actor ? actor->GetBehaviour<Actor_Player>() : nullptr;
}

bool HUD_Alien::CanDisplay() const {
    const Actor_Conversation* conversation = _conversation.Get();
    return !(conversation && conversation->gameplayStopped());
}

void HUD_Alien::Update() {
    HUD_Element::Update();
    // The steps below run whether or not the box is shown.
    if (engine::GameObject* box = _alienBox.Get(); box && box->activeSelf() != CanDisplay())
        box->SetActive(CanDisplay());
    UpdateHealth();
    // Both bubble effects are off while this player's selection wheel is open. Without a form
    // switch they keep their last state.
    if (const Actor_Transformation* transformation = _transformation.Get()) {
        const bool show = !transformation->selectionWheelOpen();
        SetObjectActive(_edgeBubblesParticles.Get(), show);
        SetObjectActive(_barBubbleParticles.Get(), show);
    }
    UpdateIcons();
    UpdateSlots();
}

// The health fraction drives everything here. At 50 of 100 it is 0.5: the mask goes to x = 147.5 *
// 0.5 - 185.5 = -111.75, the bubble strip to x = -38.55, and the rate to 25. A missing health
// behaviour counts as empty.
void HUD_Alien::UpdateHealth() {
    float h = 0;
    // A health with no maximum reads as empty rather than dividing by zero.
    if (const Actor_HealthAndDeath* health = _healthAndDeath.Get(); health && health->maxHealth() > 0)
        h = health->currentHealth() / health->maxHealth();
    const float clamped = engine::math::Clamp01(h);
    if (engine::RectTransform* mask = _hpBarMask.Get())
        mask->SetAnchoredPosition({kMaskSpan * clamped + kMaskEmptyX, 0});
    if (engine::RectTransform* bubbles = _barBubblesTransform.Get())
        bubbles->SetAnchoredPosition3D({kBubblesSpan * clamped + kBubblesEmptyX, kBubblesY, kBubblesZ});
    // Runs after the mask has moved, putting the bar back on its group's position so that only the
    // mask slides.
    if (engine::RectTransform* bar = _hpBar.Get())
        if (const engine::RectTransform* parent = _hpBarParent.Get())
            bar->transform().SetPosition(parent->transform().position());
    // Takes the unclamped fraction: 120 of 100 health gives radius 1.2 and rate 60, while the mask
    // stops at its full position.
    if (engine::ParticleSystem* bubbles = _barBubbleParticles.Get()) {
        bubbles->SetShapeRadius(h);
        bubbles->SetRateOverTimeMultiplier(kBubbleRatePerHealth * h);
    }
    if (engine::ParticleSystem* edge = _edgeBubblesParticles.Get())
        edge->SetEmissionEnabled(h < kEdgeBubblesBelow);
}

void HUD_Alien::UpdateIcons() {
    const Actor_Player* player = _player.Get();
    const Actor_Transformation* transformation = _transformation.Get();
    if (!player) return;
    const AlienData* form = transformation ? transformation->currentAlien() : nullptr;
    // With no player or no current form, the images keep what they last showed.
    if (!form) return;
    const bool lead = player->isLeadPlayer();
    if (engine::Image* icon = _alienImage.Get()) icon->SetSprite(lead ? form->icon : form->iconDax);
    ShowSprite(_ablityLeftImage.Get(), lead ? form->ability1IconJory : form->ability1IconDax);
    ShowSprite(_abilityRightImage.Get(), lead ? form->ability2IconJory : form->ability2IconDax);

    const InputSystem_Character* character = CharacterActions(_input.Get());
    // Looked up on each call, so the button icons follow a change of input device.
    const auto* device = character ? character->deviceIndexPair().inputDeviceData.Get() : nullptr;
    const auto button = [device](engine::Image* image, const std::string& id) {
        if (!image) return;
        if (id.empty()) {
            image->SetEnabled(false);
            return;
        }
        image->SetEnabled(true);
        image->SetSprite(device ? device->GetDeviceButtonIcon(id) : engine::Ref<engine::Sprite>());
    };
    button(_leftAbilityTriggerImage.Get(), form->ability1IconID);
    button(_rightAbilityTriggerImage.Get(), form->ability2IconID);
}

void HUD_Alien::UpdateSlots() {
    const Actor_Transformation* transformation = _transformation.Get();
    if (!transformation) return;
    const Actor_Player* player = _player.Get();
    // A missing player counts as the lead here, whereas UpdateIcons returns without one.
    const bool lead = !player || player->isLeadPlayer();
    const std::pair<engine::Image*, Direction> slots[] = {
        {_favoriteLeftImage.Get(), Direction::Left},
        {_favoriteRightImage.Get(), Direction::Right},
        {_favoriteUpImage.Get(), Direction::Up},
        {_favoriteDownImage.Get(), Direction::Down},
    };
    for (const auto& [image, direction] : slots) {
        if (!image) continue;
        const AlienData* form = transformation->Favorite(direction);
        // Empty slots and disabled forms have their own sprites. Only the enabled table is
        // consulted, and a form absent from it reads as disabled.
        if (!form)
            image->SetSprite(_noFavoriteSprite);
        else if (Actor_Transformation::IsEnabled(form))
            image->SetSprite(lead ? form->icon : form->iconDax);
        else
            image->SetSprite(_disabledFavoriteSprite);
    }
}
