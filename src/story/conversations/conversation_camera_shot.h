#pragma once

#include "engine/scene/component.h"

// A designer-placed camera pose for conversations: its object's position and rotation are where the
// camera stands and how it looks, `fov` its field of view. Spoken lines and waits name a shot; the
// player's conversation behaviour holds the camera on it, following it every frame, so an animated
// marker moves the camera.
//
// In the authoring tool a shot may carry a preview camera as its first child; that child is only
// for the designers and is removed when the shot starts in a running game.
class ConversationCameraShot : public engine::Component {
public:
    static constexpr float kDefaultFov = 60;  // degrees

    void Start() override;

    float fov() const { return _fov; }  // degrees

    // ---- Authoring --------------------------------------------------------------------------------
    void SetFov(float degrees) { _fov = degrees; }
    bool preview() const { return _preview; }
    void SetPreview(bool preview) { _preview = preview; }

private:
    bool _preview = false;     // authoring only: keep the preview camera
    float _fov = kDefaultFov;  // degrees
};
