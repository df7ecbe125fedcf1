/*
 * Turns a game event into a running conversation. ReceiveEvent takes the template from the
 * payload, InstantiateConversation builds and checks it, and StartFromPrefab starts the result for
 * the lead player. Without a lead player or a template in the payload, no conversation is made.
 */
#include "story/conversations/conversation_receiver.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "player/actor/actor_player.h"
#include "story/conversations/conversation.h"

void ConversationReceiver::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    // The base handling comes first, so it also happens for events that start no conversation.
    GameEventReceiver::ReceiveEvent(payload);
    Actor* lead = Actor_Player::leadPlayer();
    if (!lead) return;
    if (const engine::Prefab* prefab = payload.GetObject<engine::Prefab>(kConversationPrefab))
        StartFromPrefab(*prefab, &transform(), lead);
}

Conversation* ConversationReceiver::StartFromPrefab(const engine::Prefab& prefab, engine::Transform* parent,
                                                    Actor* controlPlayer) {
    Conversation* conversation = InstantiateConversation(prefab, parent);
    // Building and starting are separate steps; a caller that must add listeners first uses
    // InstantiateConversation and starts the result itself.
    if (conversation) conversation->StartConversation(controlPlayer);
    return conversation;
}

Conversation* ConversationReceiver::InstantiateConversation(const engine::Prefab& prefab,
                                                            engine::Transform* parent) {
    engine::GameObject* root = engine::Instantiate(
        prefab, parent ? parent->position() : engine::Vector3(0, 0, 0), engine::math::Identity(), parent);
    Conversation* conversation = root ? root->GetComponent<Conversation>() : nullptr;
    if (!conversation) {
        engine::Log::Error(
            "Conversation template \"{}\" has no Conversation on its root; it is removed unstarted.",
            prefab.name());
        // The copy already exists at this point and would otherwise stay in the scene.
        if (root) engine::Destroy(root);
        return nullptr;
    }
    return conversation;
}
