/*
 * Moves pedestrian bodies between two lists, one for those waiting and one for those in the world.
 * PopulatePool fills the waiting list, GrabFromPool moves a random body out and switches it on,
 * and ReturnToPool switches it off and moves it back. Both lists and the random stream live in the
 * shared manager state. Quitting to the menu runs ClearPool, so PopulatePool has to run again
 * before any body can be grabbed.
 */
#include "world/crowds/npc_pool.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "engine/scenes/scenes.h"
#include "foundation/flow/quitting.h"
#include "world/crowds/npc_database.h"

engine::ManagerState<NPCPool::State> NPCPool::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "NPCPool.Initialize",
                                &NPCPool::Initialize);
}  // namespace

void NPCPool::Initialize() {
    Quitting::quitToMenuEvent().AddListener(&NPCPool::QuitReceived);
}

// Adds to the pool without emptying it, so a second call with no ClearPool between them leaves two
// copies of each template.
void NPCPool::PopulatePool() {
    const NPCDatabase* database = NPCDatabase::instance();
    if (!database || database->npcs.empty()) {
        // Said once here: the routes would otherwise find the pool empty every few seconds in silence.
        engine::Log::Error(
            "NPCPool: {}; the streets stay empty. Load an NPC database with at least one "
            "pedestrian template.",
            database ? "the NPC database lists no pedestrian template" : "no NPC database is loaded");
        return;
    }
    engine::Scene* game = engine::Scenes::GetSceneByName(kGameScene);
    for (const engine::Ref<const engine::Prefab>& entry : database->npcs) {
        const engine::Prefab* prefab = entry.Get();
        if (!prefab) {
            engine::Log::Error("NPCPool: the NPC database has an empty template entry; it is skipped.");
            continue;
        }
        engine::GameObject* npc = engine::Instantiate(*prefab);
        if (game) engine::Scenes::MoveGameObjectToScene(*npc, *game);
        // Switched off before it is listed, so that every body PopulatePool puts in the pool is
        // inactive until GrabFromPool wakes it.
        npc->SetActive(false);
        state->_npcsInPool.emplace_back(npc);
    }
}

engine::GameObject* NPCPool::GrabFromPool() {
    auto& pool = state->_npcsInPool;
    // A body destroyed with its scene is no body to hand out.
    std::erase_if(pool, [](const engine::Ref<engine::GameObject>& npc) { return !npc; });
    if (pool.empty() || static_cast<int>(state->_npcsInWorld.size()) >= kMaxNPCsOut) return nullptr;
    // The upper bound is exclusive: with 12 bodies the index runs from 0 to 11.
    const int index = state->_random.Range(0, static_cast<int>(pool.size()));
    engine::GameObject* npc = pool[static_cast<size_t>(index)].Get();
    pool.erase(pool.begin() + index);
    state->_npcsInWorld.emplace_back(npc);
    npc->SetActive(true);
    return npc;
}

void NPCPool::ReturnToPool(engine::GameObject* npc) {
    if (!npc) return;
    auto& world = state->_npcsInWorld;
    // Taken off the world list first, which frees its place under kMaxNPCsOut.
    world.erase(
        std::remove_if(world.begin(), world.end(),
                       [npc](const engine::Ref<engine::GameObject>& out) { return out.Get() == npc; }),
        world.end());
    // Returned twice, a body would be handed out twice and walk two routes at once.
    auto& pool = state->_npcsInPool;
    if (std::find(pool.begin(), pool.end(), npc) == pool.end()) pool.emplace_back(npc);
    npc->SetActive(false);
}

// Routes may still hold these bodies; their references then read as null, and NPCRoute::Walk drops
// such entries.
void NPCPool::ClearPool() {
    for (auto* list : {&state->_npcsInWorld, &state->_npcsInPool}) {
        for (const engine::Ref<engine::GameObject>& npc : *list)
            if (engine::GameObject* live = npc.Get()) engine::Destroy(live);
        list->clear();
    }
}
