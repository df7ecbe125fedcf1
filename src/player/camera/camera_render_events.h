#pragma once

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

// A camera's render moments as typed events, for game code that must act just before a camera
// draws (the image effects bend the picture per player) or right after. It sits on the camera's own
// object and listens to that camera while it is enabled.
class CameraRenderEvents : public engine::Component {
public:
    class RenderEvent : public Corvo::Common::Utility::SecureEvent<> {};

    // ---- Events -----------------------------------------------------------------------------------
    RenderEvent& preRenderEvent() { return _preRenderEvent; }        // the camera is about to draw
    RenderEvent& postRenderEvent() { return _postRenderEvent; }      // it has drawn
    RenderEvent& renderObjectEvent() { return _renderObjectEvent; }  // it draws the scene's objects

protected:
    void OnEnable() override;   // finds the camera on this object (an error without one) and listens
    void OnDisable() override;  // stops listening

private:
    engine::Ref<engine::Camera> camera_;  // listened to while enabled
    int preRenderId_ = 0;                 // callback ids on camera_; 0: none
    int renderObjectId_ = 0;
    int postRenderId_ = 0;
    RenderEvent _preRenderEvent;
    RenderEvent _postRenderEvent;
    RenderEvent _renderObjectEvent;
};
