#pragma once

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "story/conversations/actor_conversation.h"

class Actor_Player;

// A player's part in conversations: the character it plays follows from the player's slot, the lead
// player's or the second player's. The slot is known only once every player has spawned, so the
// registration waits one frame.
class Actor_Conversation_Player : public Actor_Conversation {
public:
    void InitializeBehaviour(
        Actor* newActor) override;  // one frame later: the slot's character, then the base
    void AssignActorReferences(Actor* newActor) override;  // the base, and the player

    void SetPlayerCharacters(CharacterData* player1, CharacterData* player2) {
        _player1Data = player1;
        _player2Data = player2;
    }

private:
    engine::Routine InitializeNextFrame(Actor* newActor);

    engine::Ref<CharacterData> _player1Data;  // the lead player's character
    engine::Ref<CharacterData> _player2Data;  // the second player's
    engine::Ref<Actor_Player> _player;
    bool _initializing = false;  // the actor asks again until the routine has run
};
