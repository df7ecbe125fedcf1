/*
 * Drives the combat sounds from one endless routine that asks each frame whether a fight is on and
 * acts only when the answer changes. The fight test also records the zone, which the start then
 * uses to pick a row, so it has to run first. The start leaves its handles and path in the shared
 * state for the stop to use.
 */
#include "presentation/audio/combat_music.h"

#include "combat/bosses/miniboss.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/runtime/startup.h"
#include "foundation/utility/coroutine_runner.h"
#include "presentation/audio/combat_music_database.h"
#include "presentation/audio/fmod_event_manager.h"

engine::ManagerState<CombatMusic::State> CombatMusic::state;

namespace {

const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "CombatMusic.Initialize",
                                &CombatMusic::Initialize);

constexpr float kStopDelaySeconds = 2;  // game seconds after the fight's last frame

const char* ZoneName(EnemyZone zone) {
    switch (zone) {
        case EnemyZone::Forest:
            return "Forest";
        case EnemyZone::City:
            return "City";
        case EnemyZone::Mountain:
            return "Mountain";
        case EnemyZone::Void:
            return "Void";
    }
    return "?";
}

}  // namespace

void CombatMusic::Initialize() {
    // A second call must not start another poll, as two routines would share one playing flag and
    // one set of handles.
    if (state->_routine) return;
    state->_routine = Corvo::Common::Utility::CoroutineRunner::RunCoroutine(CheckCombatMusicRoutine());
}

// Not a pure query: besides answering, it overwrites the current zone with that of the first
// living enemy in the first group that has one at its head or behind dead references.
bool CombatMusic::FightOn() {
    if (Miniboss::minibossAggro()) return true;  // the zone stays that of the last fight
    for (const auto& [target, enemies] : Actor_Enemy::aggroedEnemies()) {
        if (enemies.empty()) continue;
        for (const engine::Ref<Actor_Enemy>& enemy : enemies)
            if (const Actor_Enemy* alive = enemy.Get()) {
                state->_currentZone = alive->enemyZone;
                break;
            }
        // A non-empty group counts as a fight even if all its references are dead; the zone then
        // keeps its earlier value.
        return true;
    }
    return false;
}

engine::Routine CombatMusic::CheckCombatMusicRoutine() {
    for (;;) {
        if (FightOn()) {
            if (!state->_combatMusicPlaying) {
                state->_combatMusicPlaying = true;
                StartCombatMusic();
            }
        } else if (state->_combatMusicPlaying) {
            // Cleared before the wait, so combatMusicPlaying() already answers false while the
            // track still sounds for the last two seconds.
            state->_combatMusicPlaying = false;
            // Nothing is polled meanwhile: a fight that begins within the wait starts afresh, for its
            // own zone, on the frame after this stop.
            co_await engine::WaitSeconds{kStopDelaySeconds};
            StopCombatMusic();
        }
        // Without this yield the loop would never hand control back to the frame.
        co_await engine::NextFrame{};
    }
}

void CombatMusic::StartCombatMusic() {
    const CombatMusicDatabase* database = CombatMusicDatabase::instance();  // reports its own absence
    if (!database) return;
    const EnemyZone zone = state->_currentZone;
    const CombatMusicDatabase::CombatMusicSet* set = database->FindSet(zone);
    if (!set) {
        // One bit per zone value: a zone numbered 2 uses mask 4, so reporting it leaves the other
        // zones' reports open.
        const unsigned bit = 1u << static_cast<unsigned>(zone);
        if (!(state->_zonesReported & bit)) {
            state->_zonesReported |= bit;
            engine::Log::Error(
                "CombatMusicDatabase \"{}\" has no row for the zone {} ({} rows): fights there play no "
                "combat music. Add a row with its snapshot and track for every zone in which enemies fight.",
                database->name(), ZoneName(zone), database->combatMusicSets.size());
        }
        // The playing flag is already set, so a missing row is not looked up again until the next
        // fight starts.
        return;
    }
    state->_snapshotInstance = engine::Audio::CreateInstance(set->fmodSnapshot);
    state->_snapshotInstance.Start();
    state->_eventPath = set->fmodEvent;
    state->_eventInstance = engine::Audio::CreateInstance(state->_eventPath);
    state->_eventInstance.Start();
    // An empty handle (empty or unknown path) runs nothing, so nothing joins the registry.
    if (state->_eventInstance.IsValid())
        FMODEventManager::RegisterEvent(state->_eventPath, state->_eventInstance);
}

// Also reached after a fight that started nothing, with empty handles and path. Deregistering
// comes first because it needs the path and the handle that the later lines clear.
void CombatMusic::StopCombatMusic() {
    FMODEventManager::DeregisterEvent(state->_eventPath, state->_eventInstance);
    state->_eventInstance.Stop(engine::AudioStopMode::AllowFadeOut);
    state->_eventInstance.Release();
    state->_eventInstance = {};
    state->_eventPath.clear();
    state->_snapshotInstance.Stop(engine::AudioStopMode::AllowFadeOut);
    state->_snapshotInstance.Release();
    state->_snapshotInstance = {};
}
