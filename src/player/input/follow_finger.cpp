/*
 * Turns the pointer position into a world point through the main camera and copies only its x to
 * the object. Frames without a press or touch end before the camera lookup.
 */
#include "player/input/follow_finger.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

void FollowFinger::Update() {
    if (!engine::Input::GetMouseButton(0) && engine::Input::touchCount() < 1) return;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        noCamera_.Error(
            "FollowFinger on \"{}\": there is no main camera (an enabled camera tagged \"MainCamera\"); the "
            "object does not follow the pointer.",
            gameObject().name());
        return;
    }
    // Re-arms the error, so a later loss of the camera is logged again.
    noCamera_.Reset();
    const engine::Vector2 pointer = engine::Input::mousePosition();
    // The third component is the distance from the camera, which under a perspective view also
    // decides how far a pointer movement carries the object.
    const engine::Vector3 point = camera->ScreenToWorldPoint({pointer.x, pointer.y, kDepth});
    engine::Vector3 position = transform().position();
    position.x = point.x;
    transform().SetPosition(position);
}
