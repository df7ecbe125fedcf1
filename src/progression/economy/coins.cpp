/*
 * Holds the shared purse, saves it and turns the live coins. Gains and removals, called directly
 * or received as shared events, go through SetPurse, while loading and quitting write the counter
 * themselves. A gain starts a delayed save; SaveCoins, which every save here goes through, first
 * drops that wait and then hands the chunk to Saving. ChunkSaved puts the number into the chunk
 * when its save event is raised. AddListener has to run first, because without the chunk SaveCoins
 * writes nothing.
 */
#include "progression/economy/coins.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/startup.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/coroutine_runner.h"
#include "foundation/utility/global_references.h"
#include "progression/economy/coin.h"
#include "progression/saving/loaded_values.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"
#include "story/missions/missions.h"

engine::ManagerState<Coins::State> Coins::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Coins.AddListener",
                                &Coins::AddListener);

using Corvo::Common::Utility::CoroutineRunner;
}  // namespace

void Coins::AddListener() {
    using Corvo::Common::GameEvents::GameEventManager;
    State& s = *state;
    // The chunk is made, wired and registered once; a repeated call keeps the existing one.
    if (!s._saveChunk) {
        s._saveChunk = std::make_unique<SaveChunk>(fileID);
        s._saveChunk->chunkSaveEvent().AddListener(&Coins::ChunkSaved);
        s._saveChunk->chunkLoadEvent().AddListener(&Coins::ChunkLoaded);
        Saving::AddSaveChunk(*s._saveChunk);
    }
    Quitting::quitToMenuEvent().AddListener(&Coins::QuitReceived);
    Missions::missionCompleteEvent().AddListener(&Coins::MissionCompleteReceived);
    if (GlobalReferences* globals = GlobalReferences::instance()) {
        GameEventManager::AddListener(globals->coinsGainEvent.Get(), &Coins::CoinsGainReceived);
        GameEventManager::AddListener(globals->coinsRemoveEvent.Get(), &Coins::CoinsRemoveReceived);
    }
    // A second spin routine beside a running one would turn each coin twice a frame. One that has
    // ended is started again.
    if (!engine::Routines::IsRunning(s._spinRoutine))
        s._spinRoutine = CoroutineRunner::RunCoroutine(SpinRoutine());
}

void Coins::SetPurse(int64_t value) {
    constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
    if (value > kHighest || value < kLowest)
        engine::Log::Warning("Coins: the purse cannot hold {} coins; it stops at {}.", value,
                             std::clamp(value, kLowest, kHighest));
    state->_coins = static_cast<int32_t>(std::clamp(value, kLowest, kHighest));
}

void Coins::AddCoins(int32_t amount) {
    // The sum is widened before adding: 2147483647 plus 1 is 2147483648 here, which SetPurse cuts
    // back to 2147483647.
    SetPurse(static_cast<int64_t>(state->_coins) + amount);
    // A gain that finds a save waiting neither starts another nor restarts the delay: gains at 0
    // and 0.9 seconds are both written at about 1 second.
    if (!gainSavePending()) state->_gainSave = CoroutineRunner::RunCoroutine(SaveGainRoutine());
    state->_coinsAddedEvent.Invoke(amount);
}

void Coins::RemoveCoins(int32_t amount) {
    const int64_t before = state->_coins;
    SetPurse(std::max<int64_t>(before - amount, 0));
    SaveCoins();
    // Measured from the purse itself, not from the request: with 30 coins, removing 50 leaves 0
    // and reports 30, while removing -20 leaves 50 and reports 20.
    state->_coinsRemovedEvent.Invoke(static_cast<int32_t>(std::llabs(before - state->_coins)));
}

void Coins::SaveCoins() {
    CancelGainSave();
    if (state->_saveChunk) Saving::SaveChunk(*state->_saveChunk);
}

engine::Routine Coins::SaveGainRoutine() {
    co_await engine::WaitRealSeconds{kGainSaveDelay};
    // The handle is cleared before saving, because SaveCoins stops the routine it names, and that
    // would be this one, in the middle of its own save.
    state->_gainSave = {};
    SaveCoins();
}

bool Coins::gainSavePending() {
    return engine::Routines::IsRunning(state->_gainSave);
}

void Coins::CancelGainSave() {
    CoroutineRunner::StopCoroutine(state->_gainSave);
    state->_gainSave = {};
}

void Coins::ChunkSaved() {
    if (!state->_saveChunk) return;
    state->_saveChunk->savableValues().SetInt("Coins", state->_coins);
}

void Coins::ChunkLoaded() {
    if (!state->_saveChunk) return;
    const SaveChunk::SavableValues& record = state->_saveChunk->savableValues();
    // A record without "Coins" gives 0 and a stored -5 is raised to 0. The counter is set
    // directly, so a load raises neither the added nor the removed event.
    const LoadedValues loaded(*state->_saveChunk);
    // A purse never goes below 0 (a removal stops there), so a negative one was edited or damaged.
    state->_coins =
        loaded.Require(record.HasInt("Coins"), "Coins", "the purse holds 0")
            ? loaded.Clamp("Coins", record.GetInt("Coins"), 0, std::numeric_limits<int32_t>::max())
            : 0;
}

void Coins::QuitReceived() {
    // The purse goes to 0 for the menu; a gain not yet saved is written first, or it would be lost.
    if (gainSavePending()) SaveCoins();
    // Set directly and not through RemoveCoins, which would save the 0 over the player's coins.
    state->_coins = 0;
}

void Coins::MissionCompleteReceived(MissionData*) {
    // The mission's chunk is written at once on its completion; its reward, gained just before, must
    // not wait its second, or a game closed within it would keep the mission complete and unpaid.
    if (gainSavePending()) SaveCoins();
}

void Coins::CoinsGainReceived(const Corvo::Common::GameEvents::GameEventInfo& info) {
    AddCoins(info.GetInt("Coins"));
}

void Coins::CoinsRemoveReceived(const Corvo::Common::GameEvents::GameEventInfo& info) {
    RemoveCoins(info.GetInt("Coins"));
}

engine::Routine Coins::SpinRoutine() {
    for (;;) {
        // One turn per game second: it stands still while game time is frozen.
        const float degrees = 360.0f * engine::Time::deltaTime();
        for (Coin* coin : state->_allCoins) coin->transform().Rotate({0, degrees, 0}, true);
        // The walk over the set ends before the routine yields, so coins can join or leave between
        // frames without disturbing the iteration.
        co_await engine::NextFrame{};
    }
}
