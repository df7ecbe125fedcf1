/*
 * Keeps the raw stat levels, the points counted per region and the points still owed, all in one
 * shared state. An orb enters through GainStatOrb, which sets the region, raises the debt, saves
 * and triggers the popup event; ReceiveStat later turns the choice into a level, a region count
 * and one point less owed, then saves again. Loading bounds the stored numbers, brings the
 * achievements in line with the levels and triggers the popup event again while a point is owed.
 * Initialize has to run first, since it makes the chunk that Save needs.
 */
#include "progression/economy/stats.h"

#include <string>

#include "engine/core/log.h"
#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "progression/economy/achievement_database.h"
#include "progression/economy/achievement_sender.h"
#include "progression/economy/collectable_saving.h"
#include "progression/economy/consumables.h"
#include "progression/economy/generic_achievements.h"
#include "progression/economy/stat_orb_data.h"
#include "progression/saving/loaded_values.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

engine::ManagerState<Stats::State> Stats::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Stats.Initialize", &Stats::Initialize);

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

constexpr int kAnyStatAchievement = 25;
// The achievement each stat's points count to, by StatType.
constexpr int kStatAchievements[] = {31, 27, 28};
// The raw level and each region count stored: no save holds more than every point of the game.
constexpr int kMostStored = 3 * Stats::kMaxStatValue;

// Returns a pointer to the caller's own variable, so writing through it changes the level; a value
// outside StatType gives null. The three ints share a type, so swapped arguments would compile
// unnoticed: keep the order power, luck, health.
int* RawOf(StatType type, int& power, int& luck, int& health) {
    switch (type) {
        case StatType::Power:
            return &power;
        case StatType::Luck:
            return &luck;
        case StatType::Health:
            return &health;
    }
    return nullptr;
}
}  // namespace

void Stats::Initialize() {
    State& s = *state;
    if (GlobalReferences* globals = GlobalReferences::instance()) {
        GameEventManager::AddListener(globals->setPowerupRegionEvent.Get(), &Stats::ReceivePowerupRegion);
        GameEventManager::AddListener(globals->gainStatOrbEvent.Get(), &Stats::GainStatOrbReceived);
    }
    Quitting::quitToMenuEvent().AddListener(&Stats::QuitReceived);
    // A chunk that exists already is kept, so a repeated call neither replaces it nor registers a
    // second one. Both listeners are attached before Saving learns of the chunk.
    if (!s.saveChunk) {
        s.saveChunk = std::make_unique<SaveChunk>(fileID);
        s.saveChunk->chunkLoadEvent().AddListener(&Stats::ChunkLoaded);
        s.saveChunk->chunkSaveEvent().AddListener(&Stats::ChunkSaved);
        Saving::AddSaveChunk(*s.saveChunk);
    }
}

// ---- Levels ---------------------------------------------------------------------------------------

int Stats::power() {
    // The boost is added on reading and never stored in the raw level, so a boost that ends leaves
    // nothing to undo.
    return state->powerRaw + Consumables::powerStrength();
}

int Stats::luck() {
    return state->luckRaw + Consumables::luckStrength();
}

int Stats::health() {
    return state->healthRaw + Consumables::healthStrength();
}

int Stats::GetStatValue(StatType type) {
    State& s = *state;
    const int* raw = RawOf(type, s.powerRaw, s.luckRaw, s.healthRaw);
    return raw ? *raw : 0;
}

void Stats::SetStatValue(StatType type, int value) {
    State& s = *state;
    // Sets the value as given, with no bound, achievement, event or save.
    if (int* raw = RawOf(type, s.powerRaw, s.luckRaw, s.healthRaw)) *raw = value;
}

bool Stats::IsStatMaxed(StatType type) {
    State& s = *state;
    const int* raw = RawOf(type, s.powerRaw, s.luckRaw, s.healthRaw);
    return raw && *raw >= GetMaxStatValue(type);
}

// ---- Points -----------------------------------------------------------------------------------------

void Stats::ReceiveStat(StatType type, int amount) {
    State& s = *state;
    int* raw = RawOf(type, s.powerRaw, s.luckRaw, s.healthRaw);
    // Taken before the point is added. At 20, 20 and 19 a point for a full stat is refused; at 20,
    // 20 and 20 it is accepted and the raw level goes to 21.
    const bool allMaxed =
        IsStatMaxed(StatType::Power) && IsStatMaxed(StatType::Luck) && IsStatMaxed(StatType::Health);
    if (raw && IsStatMaxed(type) && !allMaxed) {
        engine::Log::Warning(
            "Stats: stat {} is at its maximum of {} while another is below it; the point is not "
            "given and stays owed.",
            static_cast<int>(type), GetMaxStatValue(type));
        // Leaves before anything is counted or saved, so pendingPoints is unchanged and the point
        // can still go to another stat.
        return;
    }
    const AchievementSender sender;
    // Counts choices, not levels: an amount of 2 for Power sends 1 here and 2 to achievement 31,
    // and adds one to the region count.
    sender.Send(std::to_string(kAnyStatAchievement), 1);
    switch (s.currentPowerupZone) {
        case MissionZone::Forest:
            ++s.statsInForest;
            break;
        case MissionZone::Mountain:
            ++s.statsInMountain;
            break;
        case MissionZone::City:
            ++s.statsInCity;
            break;
        // In any other zone the point still raises the stat but is counted to no region.
        default:
            break;
    }
    // A non-null raw also proves that the type is 0 to 2, which keeps the table index below in
    // range.
    if (raw) {
        const std::string achievement = std::to_string(kStatAchievements[static_cast<int>(type)]);
        *raw += amount;
        sender.Send(achievement, amount);
        if (*raw == kMaxStatValue) sender.Send(achievement, kMaxStatValue - 1);
    }
    // One call settles one owed point whatever the amount. The check keeps the debt from going
    // negative when a point arrives without an orb.
    if (s.pendingPoints > 0) --s.pendingPoints;
    s.statReceivedEvent.Invoke(type);
    // Saved after the level and the debt have both changed, so the chunk never holds one without
    // the other.
    Save();
}

void Stats::GainStatOrb(StatOrbData* orb) {
    if (!orb) {
        engine::Log::Error("Stats: a stat orb was gained without its data; no point is owed.");
        return;
    }
    State& s = *state;
    // Set before the popup opens, because ReceiveStat counts the point to whichever region is
    // current when the choice is made.
    s.currentPowerupZone = orb->zone;
    // The debt is stored before the orb is recorded as taken: a crash between the two leaves the orb
    // in the world with its point owed, never the orb gone without it.
    ++s.pendingPoints;
    Save();
    // An orb without an id is not recorded as collected, though its point is owed all the same.
    if (!orb->id.empty()) CollectableSaving::Collect(orb->id);
    if (const GlobalReferences* globals = GlobalReferences::instance())
        globals->showPowerupPopupEvent.Trigger(true);
}

void Stats::Save() {
    // Does nothing until Initialize has made the chunk.
    if (SaveChunk* chunk = state->saveChunk.get()) Saving::SaveChunk(*chunk);
}

// ---- Regions ----------------------------------------------------------------------------------------

void Stats::SetStatsInRegion(MissionZone zone, int value) {
    State& s = *state;
    if (zone == MissionZone::Forest) s.statsInForest = value;
    if (zone == MissionZone::Mountain) s.statsInMountain = value;
    if (zone == MissionZone::City) s.statsInCity = value;
}

int Stats::GetStatsInRegion(MissionZone zone) {
    const State& s = *state;
    if (zone == MissionZone::Forest) return s.statsInForest;
    if (zone == MissionZone::Mountain) return s.statsInMountain;
    if (zone == MissionZone::City) return s.statsInCity;
    return 0;
}

int Stats::GetStatsPerZone(MissionZone zone) {
    switch (zone) {
        case MissionZone::Forest:
            return 19;
        case MissionZone::Mountain:
            return 17;
        case MissionZone::City:
            return 18;
        default:
            return 15;
    }
}

// ---- Receivers --------------------------------------------------------------------------------------

void Stats::ReceivePowerupRegion(const GameEventInfo& payload) {
    // The first flag that is true wins, in the order Forest, Mountain, City. With none set the
    // current region stays as it was.
    if (payload.GetBool("ForestRegion"))
        state->currentPowerupZone = MissionZone::Forest;
    else if (payload.GetBool("MountainRegion"))
        state->currentPowerupZone = MissionZone::Mountain;
    else if (payload.GetBool("CityRegion"))
        state->currentPowerupZone = MissionZone::City;
}

void Stats::GainStatOrbReceived(const GameEventInfo& payload) {
    GainStatOrb(payload.GetObject<StatOrbData>("StatOrb"));
}

// Copies the state into the chunk under the names ChunkLoaded reads; a name changed in one must
// change in the other. The current powerup region is not among them.
void Stats::ChunkSaved() {
    SaveChunk* chunk = state->saveChunk.get();
    if (!chunk) return;
    const State& s = *state;
    SaveChunk::SavableValues& values = chunk->savableValues();
    values.SetInt("PowerStat", s.powerRaw);
    values.SetInt("HealthStat", s.healthRaw);
    values.SetInt("LuckStat", s.luckRaw);
    values.SetInt("ForestStats", s.statsInForest);
    values.SetInt("MountainStats", s.statsInMountain);
    values.SetInt("CityStats", s.statsInCity);
    values.SetInt("PendingPoints", s.pendingPoints);
}

void Stats::ChunkLoaded() {
    SaveChunk* chunk = state->saveChunk.get();
    if (!chunk) return;
    State& s = *state;
    const SaveChunk::SavableValues& values = chunk->savableValues();
    const LoadedValues loaded(*chunk);
    // Bounds each number to 0 to 60, so a stored -3 is read as 0 and a stored 75 as 60.
    auto read = [&](const char* name) { return loaded.Clamp(name, values.GetInt(name), 0, kMostStored); };
    s.powerRaw = read("PowerStat");
    s.healthRaw = read("HealthStat");
    s.luckRaw = read("LuckStat");
    s.statsInForest = read("ForestStats");
    s.statsInMountain = read("MountainStats");
    s.statsInCity = read("CityStats");
    s.pendingPoints = read("PendingPoints");
    // Runs after the levels are read and sets progress instead of sending it, so loading a level
    // of 7 twice leaves 7, not 14.
    ForceStatAchievement(kStatAchievements[static_cast<int>(StatType::Power)], s.powerRaw);
    ForceStatAchievement(kStatAchievements[static_cast<int>(StatType::Luck)], s.luckRaw);
    ForceStatAchievement(kStatAchievements[static_cast<int>(StatType::Health)], s.healthRaw);
    // Reopens the choice for a debt left from an earlier session; the debt itself falls in
    // ReceiveStat, not here.
    if (s.pendingPoints > 0)
        if (const GlobalReferences* globals = GlobalReferences::instance())
            globals->showPowerupPopupEvent.Trigger(true);
}

void Stats::ForceStatAchievement(int achievementNumber, int amount) {
    const std::string id = std::to_string(achievementNumber);
    AchievementData* achievement = AchievementDatabase::FindAchievementByID(id);
    if (!achievement) {
        // The sender's own report of an id the table lacks.
        AchievementSender().Send(id, amount);
        return;
    }
    GenericAchievements::SetAchievementProgress(achievement, amount);
}

// Clears the state in memory and calls no save, so this step does not overwrite the stored levels
// or debt with zeros.
void Stats::QuitReceived() {
    State& s = *state;
    s.powerRaw = s.luckRaw = s.healthRaw = 0;
    s.statsInForest = s.statsInMountain = s.statsInCity = 0;
    s.pendingPoints = 0;
}
