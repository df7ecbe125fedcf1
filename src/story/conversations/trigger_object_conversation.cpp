/*
 * Runs the base trigger action, then starts the conversation with the lead player, whichever actor
 * set the volume off.
 */
#include "story/conversations/trigger_object_conversation.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor_player.h"
#include "story/conversations/conversation_receiver.h"

void TriggerObject_Conversation::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    Actor* lead = Actor_Player::leadPlayer();
    // Without a lead player the base action has still run, and a lacking template is not reported.
    if (!lead) return;
    if (const engine::Prefab* prefab = _conversationPrefab.Get())
        ConversationReceiver::StartFromPrefab(*prefab, &transform(), lead);
    else
        engine::Log::Error(
            "TriggerObject_Conversation \"{}\" has no conversation template; nothing is started.",
            gameObject().name());
}
