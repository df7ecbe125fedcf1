/*
 * Works out where the marker belongs over the object in reach, then leaves it inactive at the end
 * of each update, so its position is current though it is not shown.
 */
#include "forms/abilities/hud_heavy_pick_up.h"

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "player/actor/actor.h"
#include "story/conversations/actor_conversation.h"
#include "ui/hud/hud.h"

void HUD_HeavyPickUp::AssignActorBehaviours() {
    Actor* actor = currentActor();
    _heavyPickUp = actor ? actor->GetBehaviour<Actor_HeavyPickUp>() : nullptr;
    _conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
}

// An actor without a conversation behaviour never blocks the display.
bool HUD_HeavyPickUp::CanDisplay() const {
    const Actor_Conversation* talk = _conversation.Get();
    return !(talk && talk->gameplayStopped());
}

void HUD_HeavyPickUp::Update() {
    HUD_Element::Update();
    engine::RectTransform* marker = _marker.Get();
    if (!marker) return;
    const Actor_HeavyPickUp* lifting = _heavyPickUp.Get();
    const HeavyPickUp* hovered = lifting ? lifting->hoverPickUp() : nullptr;
    const HUD* hud = parentHud();
    const engine::Camera* camera = hud ? hud->currentCamera() : nullptr;
    const engine::RectTransform* canvas = _canvas.Get();
    // A hovered object can only come from a lifting behaviour that exists, so lifting needs no
    // null check of its own here.
    if (hovered && !lifting->holding() && camera && canvas) {
        const engine::Vector3 viewport = camera->WorldToViewportPoint(hovered->transform().position() +
                                                                      engine::math::Up() * kMarkerHeight);
        const engine::RectTransform::Rect size = canvas->rect();
        // Subtracting a half makes the canvas's centre the origin: 0.75 across a width of 800
        // lands 200 to the right.
        marker->SetAnchoredPosition({(viewport.x - 0.5f) * size.width, (viewport.y - 0.5f) * size.height});
        marker->gameObject().SetActive(viewport.z > 0);
    }
    // This undoes the activation just above within the same call. Removing it would bring the
    // marker back beside the lift prompt.
    if (marker->gameObject().activeSelf()) marker->gameObject().SetActive(false);
}
