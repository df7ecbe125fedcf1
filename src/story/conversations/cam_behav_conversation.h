#pragma once

#include "engine/core/object.h"
#include "player/camera/actor_camera.h"
#include "player/camera/camera_behaviour.h"

class Actor_Conversation;
class Conversation;
class ConversationAction;

// The speaker framing for the older camera rig: while it has the camera, each spoken line of its
// conversation turns the rig onto the line's speaker (and, when the line asks, lights him with the
// fill-light rig); the framing follows the speaker every frame.
class CamBehav_Conversation : public CameraBehaviour {
public:
    static constexpr float kFov = 30;  // degrees

    bool SnapOnLosePriority() const override { return true; }
    CameraPriority GetCameraPriority() const override { return CameraPriority::Conversation; }
    void InitializeConversation(Conversation* conversation);  // listens to its nodes
    void UpdateBehaviour() override;

    Actor_Conversation* speakingActor() const { return _speakingActor.Get(); }
    // The framing of `speaker` from the camera's current state.
    static Actor_Camera::CameraState FramingState(const Actor_Camera& camera,
                                                  const Actor_Conversation& speaker);

private:
    void ConversationActionReceived(ConversationAction* node);
    void ApplyState();

    engine::Ref<Conversation> _conversation;
    Actor_Camera::CameraState _cameraState;
    engine::Ref<Actor_Conversation> _speakingActor;
};
