#pragma once

#include "combat/enemies/enemy_spawn_group.h"

namespace engine {
class Prefab;
}
class Conversation;

// The tutorial camp: its enemies come back each time they are cleared while the tutorial
// conversation still runs, up to `_maxRespawns` times; it never despawns by distance.
class EnemySpawnGroup_Tutorial : public EnemySpawnGroup {
public:
    void Spawn() override;  // the base spawn; the first time, starts the conversation with the lead player
    void UpdateHook() override;  // respawns or completes once no enemy is left

    Corvo::Common::GameEvents::GameEventTriggerList _enemyRespawnEvents;  // authored
    engine::Ref<engine::Prefab> _tutorialConversation;                    // authored
    int _maxRespawns = 5;                                                 // authored
    int enemiesKilled = 0;                                                // respawns made so far
    bool tutorialComplete() const { return _tutorialComplete; }

private:
    void ConversationEnded(Conversation* conversation);

    bool _tutorialComplete = false;
    engine::Ref<Conversation> _conversation;
    bool _convoStarted = false;
};
