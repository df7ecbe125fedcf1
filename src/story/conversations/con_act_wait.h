#pragma once

#include "engine/core/object.h"
#include "story/conversations/conversation_action.h"
#include "story/conversations/conversation_camera_shot.h"

// Holds the conversation for a while (game seconds); the camera may show a shot meanwhile.
class ConAct_Wait : public ConversationAction {
public:
    engine::Routine ActionRoutine() override;

    float waitTime() const { return _waitTime; }
    void SetWaitTime(float seconds) { _waitTime = seconds; }
    ConversationCameraShot* cameraShot() const { return _cameraShot.Get(); }  // none: no shot
    void SetCameraShot(ConversationCameraShot* shot) { _cameraShot = shot; }

private:
    float _waitTime = 0;  // game seconds; 0 or less ends at once
    engine::Ref<ConversationCameraShot> _cameraShot;
};
