#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "story/conversations/character_data.h"
#include "story/conversations/conversation.h"

class Actor_Animation;
class Actor_Attack;
class Actor_Camera2;
class CameraSource;
class ConAct_Speak;
class Actor_Input;
class Actor_Movement;
class Actor_PlayerCamera;
class GravityFreeze;
class MovementSource;
class RotationSource;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Raised by spoken lines and choices: the speaker, the text and the conversation's type.
class SpeakEvent : public Corvo::Common::Utility::SecureEvent<CharacterData*, std::string,
                                                              Conversation::ConversationType> {
public:
    SpeakEvent() = default;
};

// An actor's part in conversations. It registers the actor under its character so that nodes find
// who plays whom, holds the actor's current conversation and relays its nodes to the actor's other
// behaviours. Gameplay holds still for an actor whose conversation stops it (mission dialogue and
// cutscenes): movement, attacks, abilities and the form switch read gameplayStopped, and the
// mover is held in place by the conversation's movement, gravity and yaw requests. Lighter
// conversations (grunts, quips, tutorials) only count as conversing.
//
// A player (an actor with a camera rig) is also given the conversation's camera: while a gameplay-
// stopping conversation that uses it runs, a request frames whoever speaks, and any conversation's
// line or wait that names a shot puts a higher request on that shot until a later line returns to
// the speaker framing or names another shot. Both requests end with the actor's conversation.
class Actor_Conversation : public ActorBehaviour {
public:
    using ConversationEvent = ::ConversationEvent;

    Actor_Conversation();
    ~Actor_Conversation() override;

    // ---- Registry ---------------------------------------------------------------------------------
    // The actor playing the character, none when nobody does. With several, the one nearest the lead
    // player (the world origin without one); the registry keeps them in that order.
    static Actor_Conversation* GetActorByCharacterData(CharacterData* character);

    // ---- Called by the conversation runner ---------------------------------------------------------
    // The conversation becomes the current one and startConversationEvent is raised with it. An older
    // current conversation of a lower type keeps running (and releases the actor when it ends); one
    // of the same or a higher type is stopped first. MissionDialogue and Cutscene freeze the actor.
    virtual void StartConversation(Conversation* conversation);
    // Releases the actor: the requests go, stopConversationEvent is raised with the conversation, and
    // after a gameplay-stopping one the character input is blocked for 2 frames, so the press that
    // ended it does not also jump or attack; the conversation pose ends. An actor not conversing
    // only loses its requests.
    virtual void StopConversation();

    // ---- Commands ---------------------------------------------------------------------------------
    // Turns the conversation's yaw request toward the point (ground plane); only a frozen actor turns.
    void LookAtPoint(const engine::Transform* point, bool useSmoothing);

    // ---- Queries ----------------------------------------------------------------------------------
    bool conversing() const;       // a current conversation exists (any type)
    bool gameplayStopped() const;  // and it is a MissionDialogue or a Cutscene
    Conversation* currentConversation() const { return _currentConversation.Get(); }
    CharacterData* characterData() const { return _characterData.Get(); }
    float headHeight() const { return _headHeight; }  // metres above the actor's position
    // The current node is a spoken line of this actor's character that is being spoken.
    bool IsSpeaking() const;
    RotationSource* rotationSource() const { return _rotationSource.get(); }  // none unless frozen
    // The camera requests; none without a camera rig, outside conversations, and for the speaker
    // framing, outside conversations that stop gameplay and use the conversation camera.
    CameraSource* cameraSourceConvo() const { return _cameraSourceConvo.get(); }
    CameraSource* cameraSourceCustom() const { return _cameraSourceCustom.get(); }

    // ---- Signals ----------------------------------------------------------------------------------
    ConversationEvent& startConversationEvent() { return _startConversationEvent; }
    ConversationEvent& stopConversationEvent() { return _stopConversationEvent; }
    ConversationActionEvent& conversationActionEvent() { return _conversationActionEvent; }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // references, then registration
    void AssignActorReferences(Actor* newActor) override;  // siblings; the mover's yaw; the return to menu
    void UpdateBehaviour() override;                       // UpdateCamera
    void TerminateBehaviour() override;                    // stops its conversation, leaves the registry

    // Poses the camera requests from the current node: the framing follows the speaker of a spoken
    // line whose speaker has an actor, the custom shot follows the shot of a line or wait that has
    // one; during other nodes both keep their last pose.
    void UpdateCamera();

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCharacterData(CharacterData* character) { _characterData = character; }  // before initialising
    void SetHeadHeight(float metres) { _headHeight = metres; }

protected:
    void RemoveRequests();  // the movement, gravity-freeze and yaw requests

private:
    void ConversationActionReceived(ConversationAction* node);
    void AlignInputYawReceived(float yaw);
    void QuitReceived();
    void Register();
    void Unregister();
    void Freeze();
    void AlignToSpeaker(Conversation* conversation);
    void StartConversationCamera(const Conversation& conversation);
    void UpdateCustomShot(ConversationAction* node);
    void FrameSpeaker(const ConAct_Speak& line);
    void RemoveCameraRequests();

    engine::Ref<CharacterData> _characterData;  // must be set before registration
    float _headHeight = 1.5f;                   // metres
    engine::Ref<Actor_Movement> _movement;      // siblings; any may be none
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Animation> _animation;
    engine::Ref<Actor_Attack> _attack;
    engine::Ref<Actor_Camera2> _camera2;            // players only
    engine::Ref<Actor_PlayerCamera> _playerCamera;  // players only
    engine::Ref<engine::GameObject> _alignBeacon;   // where the players are sent; owned
    engine::Ref<Conversation> _currentConversation;
    std::unique_ptr<MovementSource> _movementSource;  // held while frozen
    std::unique_ptr<GravityFreeze> _gravityFreeze;
    std::unique_ptr<RotationSource> _rotationSource;
    std::shared_ptr<CameraSource> _cameraSourceConvo;   // the speaker framing
    std::shared_ptr<CameraSource> _cameraSourceCustom;  // a designer's shot, above the framing
    ConversationEvent _startConversationEvent;
    ConversationEvent _stopConversationEvent;
    ConversationActionEvent _conversationActionEvent;

    struct State {
        // Character -> the actors registered for it, nearest the lead player first after a lookup.
        std::vector<std::pair<engine::Ref<CharacterData>, std::vector<engine::Ref<Actor_Conversation>>>>
            _allActors;
    };
    static engine::ManagerState<State> state;
};
