/*
 * Turns spoken lines into camera poses. A node event picks the speaker through the actor registry,
 * FramingState computes the pose from his body, and ApplyState hands it to the rig, once on the
 * event and again on each update with priority. The chosen speaker is kept between events, so
 * nodes that are not spoken lines leave the framing on him.
 */
#include "story/conversations/cam_behav_conversation.h"

#include <string_view>

#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/con_act_speak.h"
#include "story/conversations/conversation.h"
#include "story/conversations/conversation_lighting_rig.h"

namespace {
constexpr float kHeadDrop = 0.25f;       // metres below the head height
constexpr float kPlayerYawOffset = 210;  // degrees past the speaker's heading: players from one side
constexpr float kOtherYawOffset = 150;   // everyone else from the other
constexpr float kPitch = 8;              // degrees, looking down
constexpr float kSideOffset = 0.333f;    // metres sideways of the line of sight
constexpr float kDistance = 4;           // metres back from the head
constexpr std::string_view kPlayerCharacterPrefix = "Player";

const engine::Transform& Body(const Actor_Conversation& speaker) {
    const Actor* actor = speaker.actor();
    return actor ? actor->transform() : speaker.transform();
}
}  // namespace

void CamBehav_Conversation::InitializeConversation(Conversation* conversation) {
    _conversation = conversation;
    if (conversation)
        conversation->conversationActionEvent().AddListener(
            this, &CamBehav_Conversation::ConversationActionReceived);
}

// Starts from the rig's current state, so fields not assigned here keep their values.
Actor_Camera::CameraState CamBehav_Conversation::FramingState(const Actor_Camera& camera,
                                                              const Actor_Conversation& speaker) {
    const engine::Transform& body = Body(speaker);
    const CharacterData* character = speaker.characterData();
    // A speaker without a character is framed like a non-player.
    const bool player = character && character->name().starts_with(kPlayerCharacterPrefix);
    Actor_Camera::CameraState state = camera.currentCameraState();
    state.pivotPosition = body.position();
    state.pivotRotation = engine::math::Identity();
    state.yawPosition = engine::math::Up() * (speaker.headHeight() - kHeadDrop);
    // A yaw offset of 180 would face the speaker head-on; these sit 30 degrees to either side. At
    // heading 90, a player gets 300 and anyone else 240.
    state.yawRotation =
        engine::math::YawRotation(body.eulerAngles().y + (player ? kPlayerYawOffset : kOtherYawOffset));
    state.pitchPosition = {0, 0, 0};
    state.pitchRotation = engine::math::AngleAxis(kPitch, engine::math::Right());
    state.rollPosition = {player ? kSideOffset : -kSideOffset, 0, -kDistance};
    state.rollRotation = engine::math::Identity();
    state.holderPosition = {0, 0, 0};
    state.holderRotation = engine::math::Identity();
    state.fieldOfView = kFov;
    state.raycastBlocking = true;
    state.raycastBlockingSmoothing = false;
    return state;
}

void CamBehav_Conversation::ApplyState() {
    Actor_Camera* rig = camera();
    const Actor_Conversation* speaker = _speakingActor.Get();
    // Without a rig or speaker the last pose stays.
    if (!rig || !speaker) return;
    _cameraState = FramingState(*rig, *speaker);
    rig->SetCameraState(_cameraState);
}

void CamBehav_Conversation::ConversationActionReceived(ConversationAction* node) {
    // Lines arriving without priority are not remembered, so gaining it later does not frame their
    // speaker.
    if (!hasPriority()) return;
    const auto* line = dynamic_cast<const ConAct_Speak*>(node);
    if (!line) return;
    // Becomes none when nobody plays the character, which also stops the per-frame framing.
    _speakingActor = Actor_Conversation::GetActorByCharacterData(line->characterData());
    const Actor_Conversation* speaker = _speakingActor.Get();
    if (!camera() || !speaker) return;
    // Must run before the lighting, which reads the yaw stored in _cameraState.
    ApplyState();
    if (line->useFillLight())
        ConversationLightingRig::PlaceLightingRig(
            Body(*speaker).position() + engine::math::Up() * speaker->headHeight(), _cameraState.yawRotation);
}

void CamBehav_Conversation::UpdateBehaviour() {
    if (hasPriority()) ApplyState();
}
