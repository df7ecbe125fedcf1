/*
 * Forwards three callbacks of the camera on the same object to events that game code subscribes
 * to. OnEnable stores the camera and the callback ids, and OnDisable needs both to unsubscribe.
 */
#include "player/camera/camera_render_events.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

void CameraRenderEvents::OnEnable() {
    engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    if (!camera) {
        engine::Log::Error(
            "CameraRenderEvents on \"{}\" finds no camera on its object and raises nothing. Put it on "
            "the camera's object.",
            gameObject().name());
        return;
    }
    // Kept so that OnDisable removes the callbacks from the very camera they were added to.
    camera_ = camera;
    preRenderId_ = camera->preRender().Add(this, [this](engine::Camera&) { _preRenderEvent.Invoke(); });
    renderObjectId_ =
        camera->renderObjects().Add(this, [this](engine::Camera&) { _renderObjectEvent.Invoke(); });
    postRenderId_ = camera->postRender().Add(this, [this](engine::Camera&) { _postRenderEvent.Invoke(); });
}

void CameraRenderEvents::OnDisable() {
    // Without a camera, or once it is gone, only the stored ids are reset.
    if (engine::Camera* camera = camera_.Get()) {
        camera->preRender().Remove(preRenderId_);
        camera->renderObjects().Remove(renderObjectId_);
        camera->postRender().Remove(postRenderId_);
    }
    camera_ = nullptr;
    preRenderId_ = renderObjectId_ = postRenderId_ = 0;
}
