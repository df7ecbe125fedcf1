#pragma once

#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"
#include "story/conversations/conversation.h"

// An actor's conversation state. Gameplay holds still for an actor whose conversation stops it
// (mission dialogue and cutscenes); lighter conversations (grunts, quips, tutorials) only count as
// conversing.
class Actor_Conversation : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool conversing() const { return _conversing; }            // a current conversation exists
    bool gameplayStopped() const { return _gameplayStopped; }  // and it is one that stops gameplay

    // ---- Written by the conversation runner (and by tests) ----------------------------------------
    void SetConversing(bool conversing, bool gameplayStopped = false) {
        _conversing = conversing;
        _gameplayStopped = conversing && gameplayStopped;
    }
    // The conversation becomes the current one (gameplay stops by its type) and startConversationEvent
    // is raised with it; StopConversation clears it and raises stopConversationEvent with it.
    void StartConversation(Conversation* conversation) {
        _currentConversation = conversation;
        SetConversing(conversation != nullptr, conversation && conversation->stopsGameplay());
        _startConversationEvent.Invoke(conversation);
    }
    void StopConversation() {
        Conversation* ended = _currentConversation.Get();
        _currentConversation = nullptr;
        SetConversing(false);
        _stopConversationEvent.Invoke(ended);
    }

    // ---- Signals ----------------------------------------------------------------------------------
    using ConversationEvent = ::ConversationEvent;
    ConversationEvent& startConversationEvent() { return _startConversationEvent; }
    ConversationEvent& stopConversationEvent() { return _stopConversationEvent; }
    Conversation* currentConversation() const { return _currentConversation.Get(); }

private:
    engine::Ref<Conversation> _currentConversation;
    ConversationEvent _startConversationEvent;
    ConversationEvent _stopConversationEvent;
    bool _conversing = false;
    bool _gameplayStopped = false;
};
