/*
 * Looks up the character's actor before the node runs, so that the conversation counts him among
 * its actors from the beginning.
 */
#include "story/conversations/con_act_animation.h"

#include "story/conversations/conversation.h"

void ConAct_Animation::Initialize() {
    _animatingActor = Actor_Conversation::GetActorByCharacterData(_characterData.Get());
    if (Conversation* conversation = parentConversation()) conversation->AddActor(_animatingActor.Get());
}

void ConAct_Animation::StartAction() {
    ConversationAction::StartAction();
}
