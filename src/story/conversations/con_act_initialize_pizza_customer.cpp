/*
 * Replaces the speaker of the conversation's spoken lines with the current delivery customer. It
 * changes the speak nodes themselves, so it has to run before the lines it is meant for.
 */
#include "story/conversations/con_act_initialize_pizza_customer.h"

#include "engine/scene/game_object.h"
#include "story/activities/minigame_pizza_delivery.h"
#include "story/activities/minigames.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/con_act_speak.h"
#include "story/conversations/conversation.h"

void ConAct_InitializePizzaCustomer::StartAction() {
    ConversationAction::StartAction();
    const auto* delivery = dynamic_cast<const Minigame_PizzaDelivery*>(Minigames::currentMinigame());
    engine::GameObject* customer = delivery ? delivery->currentNPC() : nullptr;
    Actor_Conversation* talk = customer ? customer->GetComponent<Actor_Conversation>() : nullptr;
    // Reached with null when another minigame or none is current, when there is no customer, or
    // when he has no Actor_Conversation; the lines then keep their speakers.
    if (!talk) return;
    const Conversation* conversation = parentConversation();
    if (!conversation) return;
    for (ConversationAction* node : conversation->actions())
        if (auto* speak = dynamic_cast<ConAct_Speak*>(node)) speak->ChangeCharacter(talk->characterData());
}
