#pragma once

#include "engine/core/object.h"
#include "player/camera/actor_camera.h"
#include "player/camera/camera_behaviour.h"

class Conversation;
class ConversationAction;
class ConversationCameraShot;

// A designer's shot for the older camera rig: the rig's holder is put at the shot of the node it is
// given, and follows that shot at every physics step.
class CamBehav_ConvoCustom : public CameraBehaviour {
public:
    bool SnapOnLosePriority() const override { return true; }
    CameraPriority GetCameraPriority() const override { return CameraPriority::Cutscene; }
    // Takes the node's shot (a line or a wait that has one); without one the camera holds where it is.
    void InitializeConversationAction(ConversationAction* node);
    void FixedUpdateBehaviour() override;

    ConversationCameraShot* camShot() const { return _camShot.Get(); }

private:
    void Apply(const engine::Vector3& position, const engine::Quaternion& rotation, float fov);

    engine::Ref<Conversation> _conversation;
    engine::Ref<ConversationCameraShot> _camShot;
};
