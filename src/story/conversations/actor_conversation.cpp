/*
 * Ties an actor to the conversation he takes part in. A registry shared by all actors finds a
 * speaker by character data. When a conversation stops gameplay, StartConversation takes hold of
 * movement, gravity, yaw and camera through request objects, and StopConversation gives them back.
 * Action events and the frame update both lead to UpdateCamera, which reads the current
 * conversation and poses whichever camera requests exist.
 */
#include "story/conversations/actor_conversation.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "combat/attacks/actor_attack.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_player.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/actor_player_camera.h"
#include "player/camera/camera_source.h"
#include "player/input/actor_input.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "presentation/animation/actor_animation.h"
#include "story/conversations/con_act_speak.h"
#include "story/conversations/con_act_wait.h"
#include "story/conversations/conversation_camera_shot.h"

engine::ManagerState<Actor_Conversation::State> Actor_Conversation::state;

namespace {
constexpr int kInputBlockFramesAfterStop = 2;
constexpr float kLookAtSmoothing = 0.1f;  // the yaw request's smoothing, hundredths of a second
constexpr const char* kTag = "Conversation";
constexpr float kAlignDistance = 2;  // metres in front of the other speaker

// The speaker framing: from 4 m in front of the speaker and a little below his head, swung 30
// degrees to one side and nudged sideways, looking back at him past the line of sight.
constexpr float kFramingDistance = 4;      // metres in front of the speaker
constexpr float kFramingDrop = 0.25f;      // metres below the head height
constexpr float kFramingSwing = 30;        // degrees about the vertical
constexpr float kFramingSideStep = 0.32f;  // metres along the speaker's right
constexpr float kFramingYawOffset = 32;    // degrees off facing the speaker
constexpr float kConversationFov = 25;     // degrees
constexpr const char* kCustomTag = "ConversationCustom";
// Players are framed from the other side, so two players talking do not share one side of the line.
constexpr std::string_view kPlayerCharacterPrefix = "Player";

// Spoken lines and waits are the two actions that can carry a shot. Any other action gives null,
// and so does a null node, since a dynamic_cast of null yields null.
ConversationCameraShot* ShotOf(const ConversationAction* node) {
    if (const auto* line = dynamic_cast<const ConAct_Speak*>(node)) return line->cameraShot();
    if (const auto* wait = dynamic_cast<const ConAct_Wait*>(node)) return wait->cameraShot();
    return nullptr;
}
}  // namespace

// Defined here, where the headers of the request types are included: the unique pointers that own
// the requests need complete types to delete them.
Actor_Conversation::Actor_Conversation() = default;
Actor_Conversation::~Actor_Conversation() = default;

// ---- Registry ----------------------------------------------------------------------------------

Actor_Conversation* Actor_Conversation::GetActorByCharacterData(CharacterData* character) {
    if (!character) return nullptr;
    for (auto& [key, list] : state->_allActors) {
        if (key.Get() != character) continue;
        // Dead references go first, because the sort below dereferences every element. An entry
        // emptied here stays in the registry until Unregister sweeps it.
        std::erase_if(list, [](const engine::Ref<Actor_Conversation>& a) { return !a; });
        if (list.empty()) return nullptr;
        // Several actors may share one character, and the one nearest the lead player wins: of two
        // at 5 and 3 metres, the second is returned. Without a lead player, distance is measured
        // from the world origin. The sort reorders the stored list itself, and actors at equal
        // distance keep their order.
        if (list.size() > 1) {
            const Actor* lead = Actor_Player::leadPlayer();
            const engine::Vector3 from = lead ? lead->transform().position() : engine::Vector3(0, 0, 0);
            std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
                return glm::distance(a->transform().position(), from) <
                       glm::distance(b->transform().position(), from);
            });
        }
        return list.front().Get();
    }
    return nullptr;
}

void Actor_Conversation::Register() {
    CharacterData* character = _characterData.Get();
    // An actor without character data is left out and so cannot be found as a speaker.
    if (!character) return;
    for (auto& [key, list] : state->_allActors) {
        if (key.Get() != character) continue;
        // Registering twice must not list the actor twice.
        if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
        return;
    }
    state->_allActors.push_back(
        {engine::Ref<CharacterData>(character), {engine::Ref<Actor_Conversation>(this)}});
}

// Searches every list, not just the one for the current character data, so the actor is removed
// even if that data changed after he registered. The same sweep drops dead actors, then entries
// whose character is gone or whose list is empty.
void Actor_Conversation::Unregister() {
    auto& all = state->_allActors;
    for (auto& [key, list] : all)
        std::erase_if(list, [this](const auto& a) { return !a || a.Get() == this; });
    std::erase_if(all, [](const auto& entry) { return !entry.first || entry.second.empty(); });
}

void Actor_Conversation::QuitReceived() {
    // The registry is shared and each actor subscribes to this event, so this may run several
    // times in a row; clearing an empty list does nothing.
    state->_allActors.clear();
}

// ---- Behaviour calls ---------------------------------------------------------------------------

void Actor_Conversation::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
    _input = GetBehaviour<Actor_Input>();
    _animation = GetBehaviour<Actor_Animation>();
    _attack = GetBehaviour<Actor_Attack>();
    _camera2 = GetBehaviour<Actor_Camera2>();
    _playerCamera = GetBehaviour<Actor_PlayerCamera>();
    if (Actor_Movement* movement = _movement.Get())
        movement->alignYawInputEvent().AddListener(this, &Actor_Conversation::AlignInputYawReceived);
    Quitting::quitToMenuEvent().AddListener(this, &Actor_Conversation::QuitReceived);
}

void Actor_Conversation::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    Register();
}

void Actor_Conversation::UpdateBehaviour() {
    // Repeated each frame so that the view follows a speaker or an authored shot that moves during
    // a line.
    UpdateCamera();
}

void Actor_Conversation::TerminateBehaviour() {
    RemoveRequests();
    RemoveCameraRequests();
    if (Conversation* current = _currentConversation.Get()) {
        // Unsubscribed before the stop, so that actions the conversation raises while stopping no
        // longer reach this actor.
        current->conversationActionEvent().RemoveListener(this,
                                                          &Actor_Conversation::ConversationActionReceived);
        current->StopConversation();
    }
    Unregister();
    // The beacon stands at the top of the hierarchy, so it does not go away with this actor and
    // has to be destroyed by hand.
    if (engine::GameObject* beacon = _alignBeacon.Get()) engine::Destroy(beacon);
}

// ---- Conversations -----------------------------------------------------------------------------

bool Actor_Conversation::conversing() const {
    return _currentConversation.Get() != nullptr;
}

bool Actor_Conversation::gameplayStopped() const {
    const Conversation* current = _currentConversation.Get();
    return current && current->stopsGameplay();
}

void Actor_Conversation::StartConversation(Conversation* conversation) {
    if (!conversation) return;
    // An attack under way is cancelled for any conversation, including one that does not stop
    // gameplay.
    if (Actor_Attack* attack = _attack.Get(); attack && attack->attacking()) attack->CancelCurrentAttack();
    // The numeric values of the conversation types serve as ranks, so their order in the enum
    // matters. An equal or higher rank stops the older conversation; a lower one merely stops
    // listening to it. Either way the new conversation becomes the current one.
    if (Conversation* current = _currentConversation.Get(); current && current != conversation) {
        // A lower type (a grunt given during a cutscene) leaves the older one running.
        if (static_cast<int>(conversation->conversationType()) >=
            static_cast<int>(current->conversationType()))
            current->StopConversation();
        else
            current->conversationActionEvent().RemoveListener(
                this, &Actor_Conversation::ConversationActionReceived);
    }
    // Set before the event, so that listeners already see the actor as conversing.
    _currentConversation = conversation;
    _startConversationEvent.Invoke(conversation);
    conversation->conversationActionEvent().AddListener(this,
                                                        &Actor_Conversation::ConversationActionReceived);
    // A conversation that lets gameplay run on takes neither the freeze nor the camera.
    // StopConversation makes the same distinction when it undoes them.
    if (!conversation->stopsGameplay()) return;
    // Must come before AlignToSpeaker, which turns the rotation request created here.
    Freeze();
    if (_camera2) AlignToSpeaker(conversation);
    StartConversationCamera(*conversation);
}

void Actor_Conversation::AlignToSpeaker(Conversation* conversation) {
    if (conversation->conversationType() != Conversation::ConversationType::MissionDialogue ||
        !conversation->alignPlayerToSpeaker())
        return;
    const Actor_Conversation* other = nullptr;
    // The first actor in the conversation with different character data counts as the speaker to
    // face. If there is none, or the teleport event is not available, the player stays where he
    // is.
    for (Actor_Conversation* candidate : conversation->actors())
        if (candidate && candidate->characterData() != characterData()) {
            other = candidate;
            break;
        }
    const GlobalReferences* globals = GlobalReferences::instance();
    auto* event = globals ? globals->teleportPlayerToObjectEvent.Get() : nullptr;
    if (!other || !event) return;
    // The spot is an object of its own at the top of the hierarchy: a child of this actor would be
    // carried along when the first player's teleport moves him, and the next player would be sent
    // to where it went.
    if (!_alignBeacon) _alignBeacon = engine::GameObject::Create(gameObject().name() + " conversation spot");
    // It faces the speaker: every player's teleport takes its yaw, and the teleport puts a second
    // player one metre further along it, so the two never land on one spot.
    const engine::Transform& speaker = other->transform();
    // Turned half round to look back at the speaker and wrapped at 360: a speaker at yaw 270 gives
    // 450, which becomes 90.
    const float facing = std::fmod(speaker.eulerAngles().y + 180, 360.0f);
    _alignBeacon->transform().SetPositionAndRotation(speaker.position() + speaker.forward() * kAlignDistance,
                                                     engine::math::YawRotation(facing));
    Corvo::Common::GameEvents::GameEventTrigger trigger(event);
    trigger.objects.push_back({"PositionObject", engine::Ref<engine::Object>(_alignBeacon.Get())});
    trigger.Trigger(false);
    // Freeze captured the yaw from before the teleport, and that request would keep holding the
    // old direction.
    if (RotationSource* yaw = _rotationSource.get()) yaw->SetRotation(facing);
}

void Actor_Conversation::Freeze() {
    Actor_Movement* movement = _movement.Get();
    if (!movement) return;
    // Requests left from an earlier freeze are released first, so freezing again replaces them and
    // does not stack a second set.
    RemoveRequests();
    // A zero velocity in override mode holds the actor in place. This class owns the three
    // requests and the groups get plain pointers, so resetting the owners in RemoveRequests is
    // what ends the hold.
    _movementSource = std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr,
                                                       MovementPriorityLevel::Conversation,
                                                       MovementSource::MotionType::Override, kTag);
    _gravityFreeze = std::make_unique<GravityFreeze>(kTag);
    _rotationSource = std::make_unique<RotationSource>(movement->currentYawAngle(),
                                                       RotationPriorityLevel::Conversation, kTag, -1);
    movement->movementGroup().AddMovementSource(_movementSource.get());
    movement->gravityFreezeGroup().AddGravityFreeze(_gravityFreeze.get());
    movement->yawRotationGroup().AddRotationSource(_rotationSource.get());
    // StopConversation turns snapping back on; the two calls must stay paired.
    if (CustomCharacterController* controller = movement->customCharacterController())
        controller->DisableSnapToGround();
}

void Actor_Conversation::StopConversation() {
    RemoveRequests();
    Conversation* current = _currentConversation.Get();
    // Read once at the top, so that the later steps agree on it even after the listeners have run.
    // Without a current conversation it is false, and what remains is releasing the requests and
    // resetting the animation.
    const bool stopped = current && current->stopsGameplay();
    if (current) {
        // Raised while the conversation's camera requests still hold: a listener may read the shot
        // the conversation ends on.
        _stopConversationEvent.Invoke(current);
        current->conversationActionEvent().RemoveListener(this,
                                                          &Actor_Conversation::ConversationActionReceived);
        if (stopped) {
            Actor_Movement* movement = _movement.Get();
            if (CustomCharacterController* controller =
                    movement ? movement->customCharacterController() : nullptr) {
                // The fall speed is cleared before snapping returns, so no speed from before the
                // freeze carries over into normal movement.
                controller->SetFallSpeed(0);
                controller->EnableSnapToGround();
            }
            if (Actor_Input* input = _input.Get())
                input->DisableCharacterInputForFrames(kInputBlockFramesAfterStop);
        }
    }
    // The camera requests are released before recentring, so that the player's own camera is the
    // one left to take over.
    RemoveCameraRequests();
    if (stopped)
        if (Actor_PlayerCamera* camera = _playerCamera.Get()) camera->RecenterCamera();
    if (Actor_Animation* animation = _animation.Get()) animation->ResetAnimation();
    // Cleared last: until here the stop listeners still find the actor conversing.
    _currentConversation = nullptr;
}

void Actor_Conversation::RemoveRequests() {
    _movementSource.reset();
    _gravityFreeze.reset();
    _rotationSource.reset();
}

bool Actor_Conversation::IsSpeaking() const {
    const Conversation* current = _currentConversation.Get();
    const auto* line =
        current ? dynamic_cast<const ConAct_Speak*>(current->currentConversationAction()) : nullptr;
    // Being in the conversation is not enough: the current action must be a spoken line, belong to
    // this actor's character and still be speaking.
    return line && line->characterData() == _characterData.Get() && line->isSpeaking();
}

void Actor_Conversation::ConversationActionReceived(ConversationAction* node) {
    // Listeners hear of the action before the camera reacts to it. The custom shot is then settled
    // ahead of UpdateCamera, which poses only requests that already exist.
    _conversationActionEvent.Invoke(node);
    UpdateCustomShot(node);
    UpdateCamera();
}

void Actor_Conversation::LookAtPoint(const engine::Transform* point, bool useSmoothing) {
    RotationSource* yaw = _rotationSource.get();
    // Turning works through the rotation request, so it has an effect only while the actor is
    // frozen.
    if (!yaw || !point) return;
    // A smoothing of -1 stands for none, the same value the request is created with.
    yaw->SetSmoothing(useSmoothing ? kLookAtSmoothing : -1);
    const engine::Vector3 d = point->position() - transform().position();
    yaw->SetRotation(engine::math::YawOf(d));
}

void Actor_Conversation::AlignInputYawReceived(float yaw) {
    // Outside a freeze there is no request, and the event is ignored.
    if (RotationSource* request = _rotationSource.get()) request->SetRotation(yaw);
}

// ---- Conversation camera -----------------------------------------------------------------------

void Actor_Conversation::StartConversationCamera(const Conversation& conversation) {
    Actor_Camera2* rig = _camera2.Get();
    if (!rig || !conversation.useConversationCamera()) return;
    // A lower-ranked conversation can start without the older one having been stopped, so an
    // earlier request may still stand here.
    if (_cameraSourceConvo) _cameraSourceConvo->Destroy();
    // From where the camera is now, so nothing jumps before the first spoken line poses it.
    engine::Vector3 position(0, 0, 0);
    // These defaults, the origin and no rotation, are used only when the rig has no camera.
    engine::Quaternion rotation = engine::math::Identity();
    if (const engine::Camera* camera = rig->camera()) {
        position = camera->transform().position();
        rotation = camera->transform().rotation();
    }
    _cameraSourceConvo = CameraSource::Create(CameraPriorityLevel::Conversation, position, rotation,
                                              kConversationFov, 1, true, kTag);
    _cameraSourceConvo->raycastSmoothing = false;
    rig->AddCameraSource(_cameraSourceConvo);
    // If the conversation is already on a spoken line, this frames its speaker at once; with no
    // current action it returns without a change.
    UpdateCamera();
}

void Actor_Conversation::UpdateCustomShot(ConversationAction* node) {
    Actor_Camera2* rig = _camera2.Get();
    if (!rig) return;
    const auto* line = dynamic_cast<const ConAct_Speak*>(node);
    // A custom shot outlasts its action: following actions without a shot leave it standing until
    // a line asks for the normal camera. A line may do both, in which case the old shot is
    // destroyed here and its own is created below.
    if (_cameraSourceCustom && line && line->returnToNormalCamera()) {
        _cameraSourceCustom->Destroy();
        _cameraSourceCustom.reset();
    }
    ConversationCameraShot* shot = ShotOf(node);
    if (!shot) return;
    if (_cameraSourceCustom) _cameraSourceCustom->Destroy();
    _cameraSourceCustom =
        CameraSource::Create(CameraPriorityLevel::CustomConvoShot, shot->transform().position(),
                             shot->transform().rotation(), shot->fov(), 1, false, kCustomTag);
    rig->AddCameraSource(_cameraSourceCustom);
}

void Actor_Conversation::UpdateCamera() {
    const Conversation* current = _currentConversation.Get();
    const ConversationAction* node = current ? current->currentConversationAction() : nullptr;
    if (!node) return;
    // The speaker framing is kept up to date even while a custom shot stands, so it is already
    // right when that shot is released.
    if (_cameraSourceConvo)
        if (const auto* line = dynamic_cast<const ConAct_Speak*>(node)) FrameSpeaker(*line);
    // When the current action has no shot, the custom request keeps its last pose.
    if (_cameraSourceCustom)
        if (const ConversationCameraShot* shot = ShotOf(node)) {
            _cameraSourceCustom->position = shot->transform().position();
            _cameraSourceCustom->rotation = shot->transform().rotation();
            _cameraSourceCustom->fov = shot->fov();
        }
}

void Actor_Conversation::FrameSpeaker(const ConAct_Speak& line) {
    CharacterData* character = line.characterData();
    const Actor_Conversation* speaker = GetActorByCharacterData(character);
    // An unregistered speaker leaves the camera where it was. This also covers a null character,
    // for which the lookup returns null, so the name can be read further down.
    if (!speaker) return;
    const Actor* speakerActor = speaker->actor();
    const engine::Transform& body = speakerActor ? speakerActor->transform() : speaker->transform();
    const engine::Vector3 f = body.forward();
    const float speakerYaw = body.eulerAngles().y;
    // Offset from the speaker's feet before the swing. With a head height of 1.7 and a level
    // forward direction, it lies 4 metres ahead and 1.45 up.
    engine::Vector3 p(kFramingDistance * f.x, kFramingDistance * f.y + speaker->headHeight() - kFramingDrop,
                      kFramingDistance * f.z);
    const bool player = character->name().starts_with(kPlayerCharacterPrefix);
    const float side = player ? 1.0f : -1.0f;
    // The forward direction is already in world space, so only the swing is applied: 30 degrees
    // for a player, -30 for anyone else. The side step follows the swing and is measured along the
    // body's own right, 0.32 against it for a player and 0.32 along it otherwise.
    p = engine::math::YawRotation(side * kFramingSwing) * p - side * kFramingSideStep * body.right();
    _cameraSourceConvo->position = body.position() + p;
    // Adding 180 looks back at the speaker and the offset turns further to the framing side. For a
    // speaker at yaw 0 this gives 212 for a player and 148 for anyone else.
    _cameraSourceConvo->rotation = engine::math::YawRotation(speakerYaw + 180 + side * kFramingYawOffset);
    _cameraSourceConvo->fov = kConversationFov;
}

void Actor_Conversation::RemoveCameraRequests() {
    for (std::shared_ptr<CameraSource>* request : {&_cameraSourceConvo, &_cameraSourceCustom}) {
        // The rig was handed these shared pointers too, so each request is ended explicitly and
        // not merely dropped. Requests that were never made are skipped, which lets this run at
        // any time.
        if (*request) (*request)->Destroy();
        request->reset();
    }
}
