/*
 * Runs the inherited update first, then clears whatever requests remain.
 */
#include "story/conversations/actor_conversation_morvane.h"

void Actor_Conversation_Morvane::UpdateBehaviour() {
    Actor_Conversation_AnimatorOverride::UpdateBehaviour();
    RemoveRequests();
}
