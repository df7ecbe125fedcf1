#include "story/conversations/conversation.h"

#include <algorithm>

#include "story/conversations/actor_conversation.h"

void Conversation::AddActor(Actor_Conversation* actor) {
    if (actor && std::find(_actors.begin(), _actors.end(), actor) == _actors.end())
        _actors.emplace_back(actor);
}
