#pragma once

#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"
#include "story/conversations/character_data.h"
#include "story/conversations/conversation.h"
#include "story/conversations/conversation_action.h"

class Actor_Animation;

// An actor's conversation state. Gameplay holds still for an actor whose conversation stops it
// (mission dialogue and cutscenes); lighter conversations (grunts, quips, tutorials) only count as
// conversing.
class Actor_Conversation : public ActorBehaviour {
public:
    static constexpr float kDefaultHeadHeight = 1.5f;  // metres above the actor's origin

    // ---- Queries ----------------------------------------------------------------------------------
    bool conversing() const { return _conversing; }            // a current conversation exists
    bool gameplayStopped() const { return _gameplayStopped; }  // and it is one that stops gameplay
    Conversation* currentConversation() const { return _currentConversation.Get(); }
    CharacterData* characterData() const { return _characterData.Get(); }  // the character it plays
    float headHeight() const { return _headHeight; }                       // metres above the actor's origin
    // The current conversation's current node is a spoken line of this actor's character that is
    // still being said.
    bool IsSpeaking() const;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCharacterData(CharacterData* character) { _characterData = character; }
    void SetHeadHeight(float metres) { _headHeight = metres; }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // caches the animation driver

    // ---- Written by the conversation runner (and by tests) ----------------------------------------
    void SetConversing(bool conversing, bool gameplayStopped = false) {
        _conversing = conversing;
        _gameplayStopped = conversing && gameplayStopped;
    }
    // The conversation becomes the current one (gameplay stops by its type), this actor joins its
    // members, startConversationEvent is raised with it and its nodes are relayed on
    // conversationActionEvent. StopConversation clears it, raises stopConversationEvent with it and
    // resets the conversation pose of the animation driver.
    void StartConversation(Conversation* conversation);
    void StopConversation();

    // ---- Signals ----------------------------------------------------------------------------------
    using ConversationEvent = ::ConversationEvent;
    ConversationEvent& startConversationEvent() { return _startConversationEvent; }
    ConversationEvent& stopConversationEvent() { return _stopConversationEvent; }
    ConversationActionEvent& conversationActionEvent() { return _conversationActionEvent; }

private:
    void ConversationActionReceived(ConversationAction* action);

    engine::Ref<CharacterData> _characterData;  // authored
    float _headHeight = kDefaultHeadHeight;     // metres, authored
    engine::Ref<Actor_Animation> _animation;    // sibling; may be none
    engine::Ref<Conversation> _currentConversation;
    ConversationEvent _startConversationEvent;
    ConversationEvent _stopConversationEvent;
    ConversationActionEvent _conversationActionEvent;
    bool _conversing = false;
    bool _gameplayStopped = false;
};
