#pragma once

#include <memory>

#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"
#include "story/missions/mission_data.h"

class SaveChunk;
class StatOrbData;
namespace Corvo::Common::GameEvents {
class GameEventInfo;
}

// The three hero stats.
enum class StatType { Power = 0, Luck = 1, Health = 2 };

// Carries the stat that received a point.
class StatEvent : public Corvo::Common::Utility::SecureEvent<StatType> {};

// The hero's stat levels, shared by both local players, and the points spent in each region, saved
// as the chunk "stats" at every point. Combat reads the levels through power, luck and health,
// which add the running boosts' points to the raw levels; a value outside StatType reads 0 and is
// ignored by the setter.
//
// A gained orb is owed as a point until the stat-choice popup spends it, and the debt is saved with
// the levels: an orb recorded as taken is never lost to a quit, a crash or a return to the menu
// before the choice. A continued game with a point owed opens the popup again.
class Stats {
public:
    using MissionZone = MissionData::MissionZone;

    static constexpr const char* fileID = "stats";

    // Start-up hook (after the first scene has loaded): the region and orb events, the chunk, the
    // return to the menu.
    static void Initialize();

    // ---- Levels -----------------------------------------------------------------------------------
    static int power();  // the level combat uses: raw level plus the running boost's points
    static int luck();
    static int health();
    static int GetStatValue(StatType type);              // the raw level, without boosts
    static void SetStatValue(StatType type, int value);  // loading and the development rows
    static int GetMaxStatValue(StatType) { return kMaxStatValue; }
    // The stat has reached its maximum: the popup offers it no more (false outside StatType).
    static bool IsStatMaxed(StatType type);

    // ---- Character level ----------------------------------------------------------------------------
    static int GetCharacterLevel() { return state->powerRaw + state->luckRaw + state->healthRaw; }
    static int GetMaxCharacterLevel() { return 3 * kMaxStatValue; }

    // ---- Points -----------------------------------------------------------------------------------
    // One point chosen (by the stat-choice popup): the achievements, the region count, the level by
    // `amount`, statReceivedEvent, then the save. A stat at its maximum takes no point (warned) while
    // another stat is below its maximum; with all three there, any takes it.
    static void ReceiveStat(StatType type, int amount);
    // An orb gained: its region becomes the powerup region, its id is recorded as collected, the
    // point is owed and the popup opens.
    static void GainStatOrb(StatOrbData* orb);
    static int pendingPoints() { return state->pendingPoints; }  // gained orbs not yet spent

    // ---- Regions ----------------------------------------------------------------------------------
    static void SetStatsInRegion(MissionZone zone, int value);  // Forest, Mountain or City only
    static int GetStatsInRegion(MissionZone zone);              // 0 for the other zones
    static int GetStatsPerZone(MissionZone zone);  // the orbs of a region: 19, 17, 18; 15 elsewhere
    static MissionZone currentPowerupZone() { return state->currentPowerupZone; }

    static StatEvent& statReceivedEvent() { return state->statReceivedEvent; }
    static SaveChunk* saveChunk() { return state->saveChunk.get(); }

    // ---- Receivers --------------------------------------------------------------------------------
    static void ReceivePowerupRegion(const Corvo::Common::GameEvents::GameEventInfo& payload);
    static void GainStatOrbReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);  // "StatOrb"
    static void ChunkSaved();
    static void ChunkLoaded();   // the levels, then each stat achievement set to its level
    static void QuitReceived();  // levels and region counts to 0; the powerup region stays
    // The stat achievement `achievementNumber` set to `amount` (a level read back, never added twice).
    static void ForceStatAchievement(int achievementNumber, int amount);

    static constexpr int kMaxStatValue = 20;

private:
    static void Save();

    struct State {
        int powerRaw = 0;  // points spent on each stat
        int luckRaw = 0;
        int healthRaw = 0;
        int statsInForest = 0;  // points spent while the powerup region was that region
        int statsInMountain = 0;
        int statsInCity = 0;
        int pendingPoints = 0;  // orbs gained whose point the popup has not yet given
        StatEvent statReceivedEvent;
        MissionZone currentPowerupZone = MissionZone::Neutral;
        std::unique_ptr<SaveChunk> saveChunk;
    };
    static engine::ManagerState<State> state;
};
