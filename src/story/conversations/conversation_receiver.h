#pragma once

#include "foundation/gameevents/game_event_receiver.h"

class Actor;
class Conversation;
namespace engine {
class Prefab;
class Transform;
}  // namespace engine

// Starts, for the lead player, the conversation whose template a game event carries under
// "ConversationPrefab". The conversation is made as a child of the receiver.
class ConversationReceiver : public GameEventReceiver {
public:
    static constexpr const char* kConversationPrefab = "ConversationPrefab";

    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;

    // Makes the template under `parent` (none: at the top of the scene) and starts its conversation
    // for `controlPlayer`. None, with an error, when the template's root carries no Conversation.
    static Conversation* StartFromPrefab(const engine::Prefab& prefab, engine::Transform* parent,
                                         Actor* controlPlayer);
    // The same without the start, for a caller that listens to the conversation before it runs.
    static Conversation* InstantiateConversation(const engine::Prefab& prefab, engine::Transform* parent);
};
