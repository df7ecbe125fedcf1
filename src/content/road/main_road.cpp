/*
 * Follows a playthrough from the splash screens to a restored save and reports how far it came.
 * After a frame the code compares the loaded scenes with those of the call before, then tests the
 * stage it is waiting for and moves on while the tests pass, strictly in order. Listeners for log
 * entries, chunk writes and the quit event fill counters and flags in between, and the stage tests
 * read them. Two stages clear the world-change flag so that a later one waits for a fresh change.
 * At the end Finish turns the collected state into a summary and logs it.
 */
#include "content/road/main_road.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "content/overworld/forest_keepsakes.h"
#include "content/overworld/forest_story.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scenes/scenes.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/custom_values.h"
#include "progression/economy/coins.h"
#include "progression/economy/collectable_saving.h"
#include "progression/economy/records.h"
#include "progression/economy/stat_orb_data.h"
#include "progression/economy/stats.h"
#include "progression/economy/trinkets.h"
#include "progression/saving/actor_saving.h"
#include "progression/saving/saving.h"
#include "story/conversations/actor_cell_phone.h"
#include "story/conversations/conversation.h"
#include "story/missions/mission_data.h"
#include "story/missions/missions.h"
#include "world/streaming/region_loading.h"

namespace veyran::content {
namespace {

using Corvo::OpenWorld::RegionLoading::RegionLoading;

// The road's stages, in the order a player meets them.
enum Stage : int {
    // The numbers matter: stages are tested in this order, they index kStageNames, and the log
    // shows them counted from 1. A new stage has to go into its place here and in the names
    // together.
    kSplash,
    kLegal,
    kMainMenu,
    kNewGame,
    kIntro,
    kForest,
    kRanger,
    kErrand,
    kCampFound,
    kCampFought,
    kMissionCompleted,
    kSaved,
    kRangerCalls,
    kCallAnswered,
    kBackAtTheMenu,
    kContinued,
    kRestored,
    // Not a stage but their number, 17, and the value at which _reached stops.
    kStageCount
};

// Sized by kStageCount, so a name too many does not compile, but a forgotten one shifts the names
// after it and leaves a null pointer at the end.
constexpr const char* kStageNames[kStageCount] = {
    "splash screens",
    "legal screens",
    "main menu",
    "new game",
    "intro",
    "the forest",
    "the ranger",
    "the errand",
    "the camp found",
    "the camp fought off",
    "mission completed",
    "the save",
    "the ranger calls",
    "the call is answered",
    "back at the menu",
    "continued",
    "restored",
};

constexpr const char* kPlayer = "Jory";
// A stored write of this chunk is also the moment at which Saved notes Jory's place.
constexpr const char* kPlayerChunk = "saving.slot1.player";
// The chunks that hold the road's outcome; the save after the mission's completion writes them all.
constexpr const char* kOutcomeChunks[] = {kPlayerChunk, "saving.slot1.missions", "saving.slot1.customValues",
                                          "saving.slot1.coins"};
constexpr float kPlaceTolerance = 1.0f;  // metres between the saved place and where Continue puts him

bool Loaded(const char* scene) {
    return engine::Scenes::GetSceneByName(scene) != nullptr;
}

const Missions::MissionLogEntry* ForestEntry() {
    return Missions::GetMissionLogEntry(ForestMission());
}

// A mission without a log entry is in no state, so the answer is false whatever state is asked
// for.
bool ForestMissionIn(Missions::MissionState state) {
    const Missions::MissionLogEntry* entry = ForestEntry();
    return entry && entry->missionState == state;
}

// Searches the conversations afresh at each call and stops at the first one running, whoever is
// speaking.
bool ConversationRunning() {
    for (const Conversation* conversation : engine::FindObjectsOfType<Conversation>())
        if (conversation->running()) return true;
    return false;
}

// The call at the front of Jory's phone queue when it is the ranger's; none otherwise.
const Actor_CellPhone::PhoneCallQueueElement* RangerCall() {
    const engine::GameObject* jory = engine::GameObject::Find(kPlayer);
    const Actor_CellPhone* phone = jory ? jory->GetComponent<Actor_CellPhone>() : nullptr;
    // Checked before front() is used, as an empty queue has no front to read.
    if (!phone || !phone->phoneQueued()) return nullptr;
    const Actor_CellPhone::PhoneCallQueueElement& call = phone->phoneCallQueue().front();
    // A different call in front gives null even when the ranger's waits behind it. The pointer
    // leads into the phone's own queue, so use it at once and do not keep it.
    return call.callPrefab.Get() == ForestRangerCall() ? &call : nullptr;
}

// Rounds to one decimal for the log: (1.26, 0, -6) reads (1.3, 0.0, -6.0).
std::string Place(const engine::Vector3& at) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z);
}

}  // namespace

MainRoad::MainRoad() {
    // The sink sees the road's own lines as well, so an error logged by Restored is counted along
    // with the game's.
    _sink = engine::Log::AddSink([this](const engine::LogEntry& entry) { Logged(entry); });
    Saving::chunkSavedEvent().AddListener(this, &MainRoad::Saved);
    Quitting::quitToMenuEvent().AddListener([this] { _quitRaised = true; });
}

MainRoad::~MainRoad() {
    Saving::chunkSavedEvent().RemoveListener(this, &MainRoad::Saved);
    engine::Log::RemoveSink(_sink);
}

size_t MainRoad::stageCount() {
    return kStageCount;
}

// An index outside 0 to 16 gives an empty string, so the count of a finished road, 17, may be
// passed too.
const char* MainRoad::StageName(int index) {
    return index >= 0 && index < kStageCount ? kStageNames[index] : "";
}

void MainRoad::Logged(const engine::LogEntry& entry) {
    if (entry.level == engine::LogLevel::Error) ++_errors;
    if (entry.level == engine::LogLevel::Warning) ++_warnings;
}

// A request is no save: only a write the back end reports stored counts, or a folder that refuses
// every file would pass the save stage and Continue would restore from memory.
void MainRoad::Saved(const std::string& fullID, bool stored) {
    // Failures are counted apart and return before the bookkeeping, so a failed write of the
    // player's chunk does not move the saved place either.
    if (!stored) {
        ++_failedSaves;
        return;
    }
    ++_saves;
    // _reached is the stage being waited for. While it is 10, kMissionCompleted, writes are not
    // noted; from 11 on they are. It moves on in AfterFrame, so a chunk written before that call
    // in the frame of completion does not count for the save stage.
    if (_reached > kMissionCompleted) _savedSinceCompletion.push_back(fullID);
    if (fullID != kPlayerChunk) return;
    const engine::GameObject* jory = engine::GameObject::Find(kPlayer);
    // The place is replaced at each stored player chunk, so it follows the newest write. With Jory
    // or his saving component absent, the previous place stays.
    if (const Actor_Saving* saving = jory ? jory->GetComponent<Actor_Saving>() : nullptr) {
        _savedPlace = saving->lastSafePosition();
        _placeSaved = true;
    }
}

void MainRoad::SceneSeen(const std::string& name) {
    // Keeps the order of first sight without repeats; a scene loaded again later is not added
    // twice.
    if (std::find(_scenesVisited.begin(), _scenesVisited.end(), name) == _scenesVisited.end())
        _scenesVisited.push_back(name);
}

// Works on differences from the previous call, so it has to run regularly: a scene that comes and
// goes between two calls leaves no trace.
void MainRoad::AfterFrame() {
    std::vector<std::string> loaded;
    for (const auto& [name, entry] : engine::SceneCatalog::entries())
        if (Loaded(name.c_str())) loaded.push_back(name);
    // A name in the old list but not in the new one has been unloaded since. If Splash was there
    // last time and is not now, _splashGone is set and stays set, so its stage can be tested in a
    // later frame too.
    for (const std::string& name : _scenesLoaded) {
        if (std::find(loaded.begin(), loaded.end(), name) != loaded.end()) continue;
        if (name == "Splash") _splashGone = true;
        if (name == "Legal") _legalGone = true;
    }
    for (const std::string& name : loaded) SceneSeen(name);
    // Replaced after the comparison above, which needs the old list.
    _scenesLoaded = std::move(loaded);
    // Latched while the change runs, because it is over by the time JoryInTheWorld can pass. The
    // loop below may then pass several stages in one frame.
    if (RegionLoading::changingScenes()) _worldChangeSeen = true;

    while (_reached < kStageCount && Check(_reached)) ++_reached;
}

// He is in the world once a world-scene change that began after the stage before has ended.
bool MainRoad::JoryInTheWorld() const {
    // Without _worldChangeSeen the test could pass on a world loaded before the change began.
    // Finding Jory is part of the test, and the callers rely on it.
    return _worldChangeSeen && !RegionLoading::changingScenes() && Loaded("Game") &&
           RegionLoading::currentRegionScene() == "Overworld" && engine::GameObject::Find(kPlayer);
}

bool MainRoad::Restored() {
    // Gathers the differences instead of stopping at the first, so one error line gives the whole
    // state after Continue.
    std::vector<std::string> differences;
    if (!ForestMissionIn(Missions::MissionState::Complete))
        differences.push_back("the mission \"" + ForestMission()->missionName + "\" is not complete");
    // The camp found and cleared; the ranger's call taken, so Continue does not ring it again.
    constexpr std::pair<const char*, int32_t> kSavedValues[] = {
        {kForestCampFound, 1}, {kForestCampCleared, 1}, {kForestRangerCall, 0}};
    for (const auto& [value, saved] : kSavedValues)
        if (CustomValues::GetCustomValue(value) != saved)
            differences.push_back(fmt::format("the custom value \"{}\" is {}, not {}", value,
                                              CustomValues::GetCustomValue(value), saved));
    // The finds on the road: taken on the way to the camp, each still owned or recorded.
    if (!Trinkets::HasTrinket(ForestTrinket())) differences.push_back("the forest trinket is not owned");
    if (!Records::HasRecord(ForestRecord())) differences.push_back("the forest record is not owned");
    if (!CollectableSaving::IsCollected(kForestBadgeID))
        differences.push_back("the ranger's badge is not taken");
    // A missing orb asset counts as not taken. The point is tested once the orb is known to be
    // collected: level 1 with 0 owed passes, and so does level 0 with 1 owed, while a sum of 0
    // means the point was lost and 2 that it was counted twice.
    if (const StatOrbData* orb = ForestStatOrb(); !orb || !CollectableSaving::IsCollected(orb->id))
        differences.push_back("the forest stat orb is not taken");
    else if (Stats::GetCharacterLevel() + Stats::pendingPoints() != 1)
        differences.push_back(
            fmt::format("the stat orb's point is neither owed nor given (level {}, owed {})",
                        Stats::GetCharacterLevel(), Stats::pendingPoints()));
    // _savedCoins is taken when the save stage passes, so the purse has to stay as it was then
    // until the game is left.
    if (Coins::coins() != _savedCoins)
        differences.push_back(fmt::format("the purse holds {} coins, not {}", Coins::coins(), _savedCoins));
    const engine::GameObject* jory = engine::GameObject::Find(kPlayer);
    // Skipped when no player chunk has been stored or Jory is absent, as there is nothing to
    // compare.
    if (_placeSaved && jory) {
        const engine::Vector3 at = jory->transform().position();
        const float dx = at.x - _savedPlace.x, dy = at.y - _savedPlace.y, dz = at.z - _savedPlace.z;
        // Straight-line distance with height included. Being off by 0.6 and 0.7 m on two axes
        // gives about 0.92 and passes; 0.8 and 0.7 gives about 1.06 and fails.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > kPlaceTolerance)
            differences.push_back("Jory stands at " + Place(at) + ", not at his saved place " +
                                  Place(_savedPlace));
    }
    if (differences.empty()) return true;
    std::string all;
    // The separator goes in front of an entry unless it is the first, so the line neither starts
    // nor ends with one.
    for (const std::string& difference : differences) all += (all.empty() ? "" : "; ") + difference;
    engine::Log::Error("Road: after Continue, {}", all);
    return false;
}

bool MainRoad::Check(int stage) {
    // Returns true so that it can end a condition: behind && it runs, and its text is built, just
    // when the tests before it hold. A stage is therefore logged once, as it passes.
    const auto reached = [stage](const std::string& what) {
        engine::Log::Message("Road [{}/{}] {}: {}", stage + 1, static_cast<int>(kStageCount),
                             kStageNames[stage], what);
        return true;
    };
    switch (stage) {
        case kSplash:
            return _splashGone && reached("the videos are over");
        case kLegal:
            return _legalGone && reached("the legal screens are over");
        case kMainMenu:
            // The overworld is part of the game in play as well, so the absence of Game is what
            // tells the menu apart.
            return Loaded("MainMenu") && Loaded("Overworld") && !Loaded("Game") &&
                   reached("the main menu is up, the overworld behind it");
        case kNewGame:
            if (!Loaded("Cinematic")) return false;
            // Start-up may have set the flag already. Clearing it makes the forest stage wait for
            // a world change seen after this point.
            _worldChangeSeen = false;
            return reached("a new game begins with the intro");
        case kIntro:
            // Both are asked for, because the intro may be gone before the game scene is in.
            return !Loaded("Cinematic") && Loaded("Game") &&
                   reached("the intro is over; the game scene is in");
        case kForest:
            if (!JoryInTheWorld()) return false;
            // Find needs no null check here: JoryInTheWorld has just found him in the same call.
            return reached("Jory stands in the forest at " +
                           Place(engine::GameObject::Find(kPlayer)->transform().position()));
        case kRanger:
            return ConversationRunning() && reached("Jory talks to the ranger");
        case kErrand:
            return ForestMissionIn(Missions::MissionState::InProgress) &&
                   reached("the mission \"" + ForestMission()->missionName + "\" is given and started");
        case kCampFound:
            return CustomValues::GetCustomValue(kForestCampFound) == 1 &&
                   reached("Jory reaches the grunt camp; the mission moves on");
        case kCampFought:
            return CustomValues::GetCustomValue(kForestCampCleared) == 1 &&
                   reached("the camp's grunts are beaten");
        case kMissionCompleted:
            return ForestMissionIn(Missions::MissionState::Complete) &&
                   reached(fmt::format("the mission is complete; the purse holds {} coins", Coins::coins()));
        case kSaved:
            // The chunks may arrive in any order and over several frames; the stage passes once
            // the last of the four is noted.
            for (const char* chunk : kOutcomeChunks)
                if (std::find(_savedSinceCompletion.begin(), _savedSinceCompletion.end(), chunk) ==
                    _savedSinceCompletion.end())
                    return false;
            _savedCoins = Coins::coins();
            return reached("the slot is saved: Jory's place, the missions, the custom values and the purse");
        case kRangerCalls: {
            const Actor_CellPhone::PhoneCallQueueElement* call = RangerCall();
            // The ringing has to be seen before the answer: a call that is already answered does
            // not pass here, and the next stage is not tested until this one has passed.
            return call && call->buzzed && !call->answered && reached("the ranger calls; Jory's phone rings");
        }
        case kCallAnswered: {
            const Actor_CellPhone::PhoneCallQueueElement* call = RangerCall();
            // The conversation is asked for too, since the answered flag alone does not show that
            // the talk has begun.
            return call && call->answered && ConversationRunning() &&
                   reached("Jory answers; the ranger thanks him on the phone");
        }
        case kBackAtTheMenu:
            // The quit event is required besides the scenes, so having the menu loaded is not
            // enough to count as leaving the game.
            if (!_quitRaised || !Loaded("MainMenu") || !Loaded("Overworld") || Loaded("Game")) return false;
            // Cleared again so that Continue needs a world change of its own; the one seen on the
            // way into the forest would otherwise still count.
            _worldChangeSeen = false;
            return reached("the game is left; the main menu is up again");
        case kContinued:
            if (!JoryInTheWorld()) return false;
            return reached("the saved game goes on; Jory stands at " +
                           Place(engine::GameObject::Find(kPlayer)->transform().position()));
        case kRestored:
            // There is one try, in the same frame in which kContinued passes. If the comparison
            // fails, the flag keeps this stage shut for good and stops the error from being logged
            // again each frame.
            if (_restoreChecked) return false;
            _restoreChecked = true;
            return Restored() &&
                   reached(fmt::format("the mission is complete, the camp cleared, the ranger's call "
                                       "taken and the purse holds {} coins, as they were saved",
                                       Coins::coins()));
        // kStageCount does not get here from AfterFrame, whose loop stops before testing it.
        default:
            return false;
    }
}

MainRoad::Summary MainRoad::Finish() {
    Summary summary;
    summary.completed = completed();
    summary.reached = _reached;
    summary.stages = kStageCount;
    // kStageNames has no entry for kStageCount, so the name is read just for a road that stopped
    // early.
    if (!summary.completed) summary.stoppedAt = kStageNames[_reached];
    summary.scenesVisited = _scenesVisited;
    // Goes through the whole mission log, not just the forest mission, and skips entries without
    // data because the name comes from there.
    for (const Missions::MissionLogEntry& entry : Missions::missionLog())
        if (entry.missionState == Missions::MissionState::Complete && entry.missionData)
            summary.missionsCompleted.push_back(entry.missionData->missionName);
    summary.coins = Coins::coins();
    summary.saves = _saves;
    summary.failedSaves = _failedSaves;
    summary.errors = _errors;  // the game's own, before the summary adds its verdict
    summary.warnings = _warnings;

    if (summary.completed) {
        engine::Log::Message("Road summary: completed, all {} stages", summary.stages);
    } else {
        // _reached is the stage that did not pass, counted from 0. A road that stops waiting for
        // the save has 11 here, and the line says stage 12 of 17.
        engine::Log::Error("Road summary: not completed; stopped at stage {} of {}, \"{}\"", _reached + 1,
                           summary.stages, summary.stoppedAt);
    }
    std::string scenes, missions;
    for (const std::string& scene : summary.scenesVisited) scenes += (scenes.empty() ? "" : ", ") + scene;
    for (const std::string& mission : summary.missionsCompleted)
        missions += (missions.empty() ? "" : ", ") + ("\"" + mission + "\"");
    engine::Log::Message("Road summary: scenes visited: {}", scenes.empty() ? "none" : scenes);
    engine::Log::Message("Road summary: missions completed: {}{}", summary.missionsCompleted.size(),
                         missions.empty() ? "" : " (" + missions + ")");
    engine::Log::Message("Road summary: coins: {}", summary.coins);
    // Counts chunk files, not save requests: a save that writes the four outcome chunks adds 4.
    // Failures are added when there are some, as in 12 chunk files (2 more failed).
    engine::Log::Message(
        "Road summary: saves written: {} chunk files{}", summary.saves,
        summary.failedSaves == 0 ? "" : fmt::format(" ({} more failed)", summary.failedSaves));
    engine::Log::Message("Road summary: errors logged: {}, warnings: {}", summary.errors, summary.warnings);
    return summary;
}

}  // namespace veyran::content
