#include "story/conversations/conversation_action.h"

#include "engine/scene/game_object.h"
#include "story/conversations/conversation.h"

Conversation* ConversationAction::parentConversation() const {
    const engine::Transform* parent = gameObject().transform().parent();
    return parent ? parent->gameObject().GetComponent<Conversation>() : nullptr;
}
