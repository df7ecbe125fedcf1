/*
 * Ties a camp's respawning to a conversation. The first Spawn starts the conversation and listens
 * for its end, which sets the flag that UpdateHook reads whenever the camp has been cleared. Until
 * then a cleared camp is reset and spawned again, within the respawn limit; afterwards the base
 * completion runs.
 */
#include "combat/enemies/enemy_spawn_group_tutorial.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor_player.h"
#include "story/conversations/conversation.h"
#include "story/conversations/conversation_receiver.h"

using Corvo::Common::GameEvents::GameEventManager;

void EnemySpawnGroup_Tutorial::Spawn() {
    EnemySpawnGroup::Spawn();
    // UpdateHook calls Spawn again for each respawn, so this keeps the conversation from being
    // started twice.
    if (_convoStarted) return;
    _convoStarted = true;
    const engine::Prefab* prefab = _tutorialConversation.Get();
    Conversation* conversation =
        prefab ? ConversationReceiver::StartFromPrefab(*prefab, nullptr, Actor_Player::leadPlayer())
               : nullptr;
    if (conversation == nullptr) {
        // With nothing to wait for, the camp ends like any other group.
        engine::Log::Error(
            "EnemySpawnGroup_Tutorial on \"{}\": no tutorial conversation could be started; the "
            "camp's enemies are not respawned.",
            gameObject().name());
        _tutorialComplete = true;
        return;
    }
    _conversation = conversation;
    conversation->conversationEndedEvent().AddListener(this, &EnemySpawnGroup_Tutorial::ConversationEnded);
}

void EnemySpawnGroup_Tutorial::ConversationEnded(Conversation*) {
    _tutorialComplete = true;
}

void EnemySpawnGroup_Tutorial::UpdateHook() {
    if (spawnGroupState != SpawnGroupState::Spawning && spawnGroupState != SpawnGroupState::Spawned) return;
    if (CountEnemies()) return;
    // With a limit of 5 the camp can be cleared six times: five clears respawn it and the sixth
    // completes it.
    if (!_tutorialComplete && enemiesKilled < _maxRespawns) {
        // The base Spawn starts only from ReadyToSpawn, which Despawn restores.
        Despawn();
        Spawn();
        GameEventManager::ExecuteTriggerList(_enemyRespawnEvents);
        ++enemiesKilled;
        return;
    }
    // Reached with the respawns used up while the conversation is still running, so it is removed
    // along with the camp's end.
    if (!_tutorialComplete)
        if (Conversation* running = _conversation.Get()) engine::Destroy(&running->gameObject());
    Complete();
}
