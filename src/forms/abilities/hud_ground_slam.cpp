/*
 * Projects the hovered slam spot onto the canvas each update and moves the marker there, hiding it
 * whenever the spot, the camera or the canvas is absent.
 */
#include "forms/abilities/hud_ground_slam.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_ground_slam.h"
#include "player/actor/actor.h"
#include "ui/hud/hud.h"

void HUD_GroundSlam::AssignActorBehaviours() {
    Actor* actor = currentActor();
    _groundSlam = actor ? actor->GetBehaviour<Actor_GroundSlam>() : nullptr;
}

void HUD_GroundSlam::Update() {
    engine::RectTransform* marker = _marker.Get();
    if (!marker) return;
    const Actor_GroundSlam* slam = _groundSlam.Get();
    const GroundSlammable* spot = slam ? slam->hoverSlammable() : nullptr;
    const HUD* hud = parentHud();
    const engine::Camera* camera = hud ? hud->currentCamera() : nullptr;
    const engine::RectTransform* canvas = _canvas.Get();
    if (!spot || !camera || !canvas) {
        marker->gameObject().SetActive(false);
        return;
    }
    const engine::Vector3 viewport = camera->WorldToViewportPoint(spot->transform().position());
    // A point behind the camera still projects to an x and y, so without this test the marker
    // would show for a spot at the player's back.
    if (viewport.z <= 0) {
        marker->gameObject().SetActive(false);
        return;
    }
    const engine::RectTransform::Rect size = canvas->rect();
    // Viewport coordinates run from 0 to 1 from a corner, while the marker is placed from the
    // canvas's centre: on a width of 1000, 0.95 gives 450, which the clamp below brings back to
    // 400.
    const float x = viewport.x * size.width - size.width / 2;
    const float y = viewport.y * size.height - size.height / 2;
    marker->gameObject().SetActive(true);
    marker->SetAnchoredPosition({std::clamp(x, -kClamp * size.width, kClamp * size.width),
                                 std::clamp(y, -kClamp * size.height, kClamp * size.height)});
}
