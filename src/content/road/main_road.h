#pragma once

// The game's main road, as a player first meets it: the splash videos and the legal screens, the
// main menu with the overworld behind it, a new game through the intro into the forest, the ranger's
// errand taken in conversation, the grunt camp found and fought off, the mission completed and the
// slot saved, the ranger's call of thanks rung and answered, the return to the main menu, and
// Continue, which must find everything as it was.
//
// MainRoad watches a run from outside, the way a tester would: after every frame it checks the next
// stage of the road against the game's own state (the loaded scenes, the mission log, the custom
// values, the purse, the saves) and logs one line for each stage reached. Finish logs the summary
// and names the first stage not reached. It plays nothing itself: the input script drives the road.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"

namespace veyran::content {

class MainRoad {
public:
    static constexpr const char* kFirstScene = "Splash";  // the game's own boot starts the road here

    struct Summary {
        bool completed = false;
        int reached = 0;                         // stages reached, in order
        int stages = 0;                          // of the whole road
        std::string stoppedAt;                   // the first stage not reached; empty when completed
        std::vector<std::string> scenesVisited;  // in the order first seen loaded
        std::vector<std::string> missionsCompleted;
        int32_t coins = 0;
        int saves = 0;        // chunk writes the back end reported stored (each is one file written)
        int failedSaves = 0;  // chunk writes the back end reported failed
        int errors = 0;       // errors logged while the road was watched
        int warnings = 0;
    };

    // Watches from now on: subscribes to the log and to what the save system reports written. Make it after
    // the runtime and before the boot; destroy it before the runtime.
    MainRoad();
    ~MainRoad();
    MainRoad(const MainRoad&) = delete;
    MainRoad& operator=(const MainRoad&) = delete;

    // After each frame: notes the scenes loaded and moves on through every stage now met.
    void AfterFrame();

    // Logs the summary (and, when the road was not completed, an error naming the stage); the
    // runner exits on it.
    Summary Finish();

    // Queries
    bool completed() const { return _reached == static_cast<int>(stageCount()); }
    int reached() const { return _reached; }
    static size_t stageCount();
    static const char* StageName(int index);  // "" outside the road

private:
    bool Check(int stage);  // true (and one line logged) when the stage is met now
    void SceneSeen(const std::string& name);
    void Saved(const std::string& fullID, bool stored);
    void Logged(const engine::LogEntry& entry);
    bool JoryInTheWorld() const;
    bool Restored();

    int _reached = 0;
    int _sink = -1;
    int _errors = 0;
    int _warnings = 0;
    int _saves = 0;
    int _failedSaves = 0;
    std::vector<std::string> _scenesVisited;
    std::vector<std::string> _scenesLoaded;  // last frame's, to see a scene go

    // What a stage saw, for the stages after it.
    bool _splashGone = false, _legalGone = false;
    bool _worldChangeSeen = false;  // a world-scene change ran since the stage before
    bool _quitRaised = false;
    bool _restoreChecked = false;                    // the state after Continue is judged once
    std::vector<std::string> _savedSinceCompletion;  // chunks stored since the mission was completed
    int32_t _savedCoins = 0;
    engine::Vector3 _savedPlace{};  // Jory's place in the last stored write of his chunk
    bool _placeSaved = false;
};

}  // namespace veyran::content
