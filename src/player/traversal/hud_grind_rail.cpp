/*
 * Projects the grind behaviour's hover point through the HUD's camera onto the canvas and places
 * the marker there. Each update places first and hides last, and without a marker it does nothing
 * after the base update.
 */
#include "player/traversal/hud_grind_rail.h"

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/traversal/actor_rail_grind.h"
#include "story/conversations/actor_conversation.h"
#include "ui/hud/hud.h"

void HUD_GrindRail::AssignActorBehaviours() {
    Actor* actor = currentActor();
    _railGrind = actor ? actor->GetBehaviour<Actor_RailGrind>() : nullptr;
    _conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
}

bool HUD_GrindRail::CanDisplay() const {
    const Actor_Conversation* talk = _conversation.Get();
    return !(talk && talk->gameplayStopped());
}

void HUD_GrindRail::Update() {
    HUD_Element::Update();
    engine::RectTransform* marker = _marker.Get();
    if (!marker) return;
    const Actor_RailGrind* grind = _railGrind.Get();
    const HUD* hud = parentHud();
    const engine::Camera* camera = hud ? hud->currentCamera() : nullptr;
    const engine::RectTransform* canvas = _canvas.Get();
    if (grind && grind->hoverRail() && !grind->grinding() && camera && canvas) {
        const engine::Vector3 viewport =
            camera->WorldToViewportPoint(grind->hoverPoint() + engine::math::Up() * kMarkerHeight);
        // Viewport coordinates run from 0 to 1, so taking off 0.5 measures from the middle: x =
        // 0.75 on a canvas 1920 wide gives 480.
        const engine::RectTransform::Rect size = canvas->rect();
        marker->SetAnchoredPosition({(viewport.x - 0.5f) * size.width, (viewport.y - 0.5f) * size.height});
        marker->gameObject().SetActive(viewport.z > 0);
    }
    // Runs whether or not the marker was placed above, so an activation there never outlasts this
    // call.
    if (marker->gameObject().activeSelf()) marker->gameObject().SetActive(false);
}
