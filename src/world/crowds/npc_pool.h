#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/game_object.h"

// The fixed pool of pedestrian bodies: one copy of every template of the NPC database, made once
// per game-scene start and reused by the routes, at most 30 out at a time. A body is either in the
// pool (switched off) or out in the world (switched on). Emptied on the return to the main menu.
class NPCPool {
public:
    static constexpr int kMaxNPCsOut = 30;
    static constexpr const char* kGameScene = "Game";

    // Start-up hook (after the first scene has loaded): listens to the return to the main menu.
    static void Initialize();
    static void QuitReceived() { ClearPool(); }

    // One switched-off copy of every template, in list order, moved into "Game" when it is loaded.
    // Without the database nothing is made.
    static void PopulatePool();
    // A body drawn uniformly from the pool, switched on; none when the pool is empty or 30 are out.
    static engine::GameObject* GrabFromPool();
    static void ReturnToPool(engine::GameObject* npc);  // switched off; none is ignored
    static void ClearPool();                            // destroys every body, in the pool or out

    static int GetMaxNPCsOut() { return kMaxNPCsOut; }
    static const std::vector<engine::Ref<engine::GameObject>>& npcsInPool() { return state->_npcsInPool; }
    static const std::vector<engine::Ref<engine::GameObject>>& npcsInWorld() { return state->_npcsInWorld; }

private:
    struct State {
        std::vector<engine::Ref<engine::GameObject>> _npcsInPool;
        std::vector<engine::Ref<engine::GameObject>> _npcsInWorld;
    };
    static engine::ManagerState<State> state;
};
