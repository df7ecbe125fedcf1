/*
 * Drives one HUD icon from the form that the actor's ability detection currently suggests.
 * Initialize caches the canvas rectangle and AssignActorBehaviours the actor's behaviours; any of
 * these may be empty, and the per-frame steps then skip what depends on them. Update picks the
 * sprite first and then places and scales the image, with SuggestionEnabled deciding in both steps
 * whether there is something to show.
 */
#include "forms/transformation/hud_alien_ability_detection.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "forms/transformation/actor_alien_ability_detection.h"
#include "forms/transformation/actor_transformation.h"
#include "forms/transformation/alien_data.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "story/conversations/actor_conversation.h"
#include "ui/hud/hud.h"

using Corvo::Common::Utility::ExtraMath;

void HUD_AlienAbilityDetection::Initialize(HUD& parentHud) {
    HUD_Element::Initialize(parentHud);
    const engine::Canvas* canvas = parentHud.canvas();
    _canvasRectTransform = canvas ? canvas->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}

void HUD_AlienAbilityDetection::AssignActorBehaviours() {
    Actor* actor = currentActor();
    _conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
    _alienAbilityDetection = actor ? actor->GetBehaviour<Actor_AlienAbilityDetection>() : nullptr;
    _transformation = actor ? actor->GetBehaviour<Actor_Transformation>() : nullptr;
    _player = actor ? actor->GetBehaviour<Actor_Player>() : nullptr;
}

bool HUD_AlienAbilityDetection::CanDisplay() const {
    const Actor_Conversation* talk = _conversation.Get();
    return !(talk && talk->gameplayStopped());
}

bool HUD_AlienAbilityDetection::SuggestionEnabled() const {
    const Actor_AlienAbilityDetection* scan = _alienAbilityDetection.Get();
    const AlienData* suggested = scan ? scan->displayedAlien() : nullptr;
    return suggested && Actor_Transformation::IsEnabled(suggested);
}

void HUD_AlienAbilityDetection::Update() {
    HUD_Element::Update();
    UpdateImageVisuals();
    PositionAndScaleImage();
}

void HUD_AlienAbilityDetection::UpdateImageVisuals() {
    engine::Image* image = _iconImage.Get();
    const Actor_Player* player = _player.Get();
    // Returning early leaves the last sprite in place, so the icon keeps its picture while
    // PositionAndScaleImage shrinks it.
    if (!image || !player || !SuggestionEnabled()) return;
    // SuggestionEnabled has just shown that the detection and its form exist, so neither is
    // checked again.
    const AlienData* suggested = _alienAbilityDetection->displayedAlien();
    if (!Actor_Transformation::IsUnlocked(suggested)) {
        image->SetSprite(_mysterySprite);
        return;
    }
    const Actor* lead = Actor_Player::leadPlayer();
    const engine::Ref<engine::Sprite>& icon = currentActor() == lead ? suggested->icon : suggested->iconDax;
    if (image->sprite() != icon) image->SetSprite(icon);
}

void HUD_AlienAbilityDetection::PositionAndScaleImage() {
    const Actor_AlienAbilityDetection* scan = _alienAbilityDetection.Get();
    engine::Image* image = _iconImage.Get();
    if (!scan || !image) return;
    engine::RectTransform* icon = image->gameObject().GetComponent<engine::RectTransform>();
    const HUD* hud = parentHud();
    const engine::Camera* camera = hud ? hud->currentCamera() : nullptr;
    const engine::RectTransform* canvas = _canvasRectTransform.Get();
    if (icon && camera && canvas) {
        const engine::Vector3 v = camera->WorldToViewportPoint(scan->worldIconPosition());
        // A point behind the camera has no usable place on the screen; the icon then keeps its
        // last position.
        if (v.z > 0) {
            const engine::RectTransform::Rect size = canvas->rect();
            // Viewport coordinates run from 0 to 1, while the anchored position is measured from
            // the canvas centre: with a width of 1920, v.x = 0.75 gives 1440 - 960 = 480.
            icon->SetAnchoredPosition(
                {v.x * size.width - 0.5f * size.width, v.y * size.height - 0.5f * size.height});
        }
    }
    // The scale swings around 1, one full pulse taking 2 pi / 8, about 0.79 game seconds.
    const float target = SuggestionEnabled() ? ExtraMath::Map(std::sin(kPulseSpeed * engine::Time::time()),
                                                              -1, 1, kPulseLow, kPulseHigh)
                                             : 0;
    engine::Transform& t = image->transform();
    // A frame of 0.02 s covers 0.4 of the remaining way; from 0.05 s on the clamp holds it at 1,
    // so a long frame lands on the target instead of overshooting.
    const float follow = engine::math::Clamp01(kScaleFollow * engine::Time::deltaTime());
    t.SetLocalScale(t.localScale() + (engine::Vector3(target, target, target) - t.localScale()) * follow);
}
