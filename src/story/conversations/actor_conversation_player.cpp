/*
 * Chooses the character from the player's slot before the base class registers the actor, which is
 * why the whole base initialisation runs inside a routine.
 */
#include "story/conversations/actor_conversation_player.h"

#include "player/actor/actor.h"
#include "player/actor/actor_player.h"

void Actor_Conversation_Player::AssignActorReferences(Actor* newActor) {
    Actor_Conversation::AssignActorReferences(newActor);
    _player = GetBehaviour<Actor_Player>();
}

void Actor_Conversation_Player::InitializeBehaviour(Actor* newActor) {
    // The flag is never cleared, so repeated calls cannot start a second routine.
    if (_initializing) return;
    _initializing = true;
    StartRoutine(InitializeNextFrame(newActor));
}

engine::Routine Actor_Conversation_Player::InitializeNextFrame(Actor* newActor) {
    co_await engine::NextFrame{};
    const engine::Ref<Actor> owner(newActor);
    if (!owner) co_return;
    // Must precede the base call, which registers the actor under this character.
    if (const Actor_Player* player = owner->GetBehaviour<Actor_Player>())
        // An unauthored slot leaves the character unset, and the player is not registered.
        SetCharacterData(player->isLeadPlayer() ? _player1Data.Get() : _player2Data.Get());
    Actor_Conversation::InitializeBehaviour(owner.Get());
}
