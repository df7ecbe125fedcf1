#include "story/conversations/actor_conversation.h"

#include "presentation/animation/actor_animation.h"
#include "story/conversations/con_act_speak.h"

bool Actor_Conversation::IsSpeaking() const {
    const Conversation* conversation = _currentConversation.Get();
    if (!conversation) return false;
    const auto* speak = dynamic_cast<const ConAct_Speak*>(conversation->currentConversationAction());
    return speak && speak->isSpeaking() && speak->characterData() &&
           speak->characterData() == _characterData.Get();
}

void Actor_Conversation::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _animation = GetBehaviour<Actor_Animation>();
}

void Actor_Conversation::StartConversation(Conversation* conversation) {
    if (Conversation* previous = _currentConversation.Get())
        previous->conversationActionEvent().RemoveListener(this,
                                                           &Actor_Conversation::ConversationActionReceived);
    _currentConversation = conversation;
    SetConversing(conversation != nullptr, conversation && conversation->stopsGameplay());
    if (conversation) {
        conversation->AddActor(this);
        conversation->conversationActionEvent().AddListener(this,
                                                            &Actor_Conversation::ConversationActionReceived);
    }
    _startConversationEvent.Invoke(conversation);
}

void Actor_Conversation::StopConversation() {
    Conversation* ended = _currentConversation.Get();
    if (ended)
        ended->conversationActionEvent().RemoveListener(this,
                                                        &Actor_Conversation::ConversationActionReceived);
    _currentConversation = nullptr;
    SetConversing(false);
    _stopConversationEvent.Invoke(ended);
    if (Actor_Animation* animation = _animation.Get()) animation->ResetAnimation();
}

void Actor_Conversation::ConversationActionReceived(ConversationAction* action) {
    _conversationActionEvent.Invoke(action);
}
