#pragma once

#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

class Conversation;
class ConversationAction;

// Carries the node a conversation has reached.
class ConversationActionEvent : public Corvo::Common::Utility::SecureEvent<ConversationAction*> {
public:
    ConversationActionEvent() = default;
};

// The base of every node of a conversation graph. Nodes sit on the direct children of the
// conversation's root object.
class ConversationAction : public engine::Component {
public:
    // The conversation on the node's parent object; none without a parent or when it has none.
    Conversation* parentConversation() const;
};
