/*
 * Runs the base interaction when an actor uses the character, then starts the conversation
 * template for that actor, or logs an error if none is set.
 */
#include "story/conversations/interactable_talk.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "story/conversations/conversation_receiver.h"

void Interactable_Talk::Interact(Actor* actor) {
    Interactable::Interact(actor);
    // Passing no parent transform is what puts the conversation at the top of the hierarchy.
    if (const engine::Prefab* prefab = _conversationPrefab.Get())
        ConversationReceiver::StartFromPrefab(*prefab, nullptr, actor);
    else
        engine::Log::Error("Interactable_Talk \"{}\" has no conversation template; nothing is started.",
                           gameObject().name());
}

bool Interactable_Talk::CanInteract(Actor* actor) const {
    return PassesLeadPlayerRule(actor, false) && Interactable::CanInteract(actor);
}
