#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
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
    // Without the database, or with no template in it, nothing is made and that is logged.
    static void PopulatePool();
    // A body drawn uniformly from the pool, switched on; none when the pool is empty or 30 are out.
    static engine::GameObject* GrabFromPool();
    static void ReturnToPool(engine::GameObject* npc);  // switched off; none is ignored
    static void ClearPool();                            // destroys every body, in the pool or out

    static int GetMaxNPCsOut() { return kMaxNPCsOut; }
    // The crowd's own draws (which body, where, which clothes), apart from the global sequence, so
    // the walkers coming and going never shift the draws of the fights and the voices around them.
    // A fresh runtime starts it over.
    static engine::RandomStream& random() { return state->_random; }
    static const std::vector<engine::Ref<engine::GameObject>>& npcsInPool() { return state->_npcsInPool; }
    static const std::vector<engine::Ref<engine::GameObject>>& npcsInWorld() { return state->_npcsInWorld; }

private:
    struct State {
        std::vector<engine::Ref<engine::GameObject>> _npcsInPool;
        std::vector<engine::Ref<engine::GameObject>> _npcsInWorld;
        engine::RandomStream _random{kCrowdSeed};
    };
    static constexpr uint32_t kCrowdSeed = 0x5eed;
    static engine::ManagerState<State> state;
};
