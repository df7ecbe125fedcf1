/*
 * Turns actors by comparing character data, so several actors who share the character all turn.
 * Without a conversation or a point, the node does nothing beyond its base start.
 */
#include "story/conversations/con_act_look_at.h"

#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation.h"

void ConAct_LookAt::StartAction() {
    ConversationAction::StartAction();
    Conversation* conversation = parentConversation();
    const engine::GameObject* point = _lookAtPoint.Get();
    if (!conversation || !point) return;
    for (Actor_Conversation* actor : conversation->actors())
        if (actor->characterData() == _characterData.Get())
            actor->LookAtPoint(&point->transform(), _useSmoothing);
}
