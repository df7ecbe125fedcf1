/*
 * Keeps the camera rig on the shot that belongs to a conversation node.
 * InitializeConversationAction picks the shot and stores it in _camShot, and FixedUpdateBehaviour
 * reads its transform and field of view again at each physics step, so a moving shot is followed.
 * Both go through Apply, which replaces the rig's whole state.
 */
#include "story/conversations/cam_behav_convo_custom.h"

#include "engine/scene/transform.h"
#include "story/conversations/con_act_speak.h"
#include "story/conversations/con_act_wait.h"
#include "story/conversations/conversation_action.h"
#include "story/conversations/conversation_camera_shot.h"

void CamBehav_ConvoCustom::InitializeConversationAction(ConversationAction* node) {
    Actor_Camera* rig = camera();
    if (!rig) return;
    const Actor_Camera::CameraState& current = rig->currentCameraState();
    ConversationCameraShot* shot = nullptr;
    if (const auto* line = dynamic_cast<const ConAct_Speak*>(node)) shot = line->cameraShot();
    if (const auto* wait = dynamic_cast<const ConAct_Wait*>(node)) shot = wait->cameraShot();
    if (node) _conversation = node->parentConversation();
    if (!shot) {
        // Handing the rig its own holder pose still changes it: Apply starts from a fresh state,
        // so the other stages are zeroed and raycast blocking goes off.
        Apply(current.holderPosition, current.holderRotation, current.fieldOfView);
        return;
    }
    _camShot = shot;
    Apply(shot->transform().position(), shot->transform().rotation(), shot->fov());
}

void CamBehav_ConvoCustom::FixedUpdateBehaviour() {
    if (const ConversationCameraShot* shot = _camShot.Get())
        Apply(shot->transform().position(), shot->transform().rotation(), shot->fov());
}

void CamBehav_ConvoCustom::Apply(const engine::Vector3& position, const engine::Quaternion& rotation,
                                 float fov) {
    Actor_Camera* rig = camera();
    if (!rig) return;
    // Filled apart from the rig, because position and rotation may be references into the rig's
    // own current state.
    Actor_Camera::CameraState state;  // every other stage at zero, unturned
    state.holderPosition = position;
    state.holderRotation = rotation;
    state.fieldOfView = fov;
    state.raycastBlocking = false;
    state.raycastBlockingSmoothing = false;
    rig->SetCameraState(state);
}
