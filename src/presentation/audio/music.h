#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_event_instance.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"

// The overworld's music: one track at a time, decided every few game seconds. Inside a rhythm
// puzzle room it is silent, until the tutorial mission is complete the tutorial track plays, and
// otherwise the track of the region entered last. The regions' named parameters (binary areas, at
// most one on; blends from 0 to 1) are kept per region and sent to the track while it plays.
class Music {
public:
    struct MusicParameter {
        std::string id;  // the parameter's name in the track
        float value = 0;
    };
    struct MusicRegion {
        explicit MusicRegion(std::string path) : eventPath(std::move(path)) {}
        std::string eventPath;  // the region's track
        std::vector<MusicParameter> binaryParameters;
        std::vector<MusicParameter> blendParameters;
    };

    // ---- Lifecycle --------------------------------------------------------------------------------
    static void Initialize();      // start-up hook (after the first scene): the regions, the quit listener
    static void BeginGameMusic();  // starts the poll unless it runs
    static void EndGameMusic();    // stops the poll, zeroes every parameter, stops the track
    static void QuitReceived();    // the return to the main menu

    // ---- Regions and parameters -------------------------------------------------------------------
    // The region of the track moves to the front (entered) or the back (left); an unknown path
    // changes nothing.
    static void EnterRegion(std::string_view path);
    static void ExitRegion(std::string_view path);
    // Store a value, then push the playing track's values. `on` sets one binary parameter and clears
    // the region's others; off clears that one only.
    static void UpdateBinaryParameter(std::string_view id, bool on, std::string_view eventPath);
    static void UpdateBlendParameter(std::string_view id, float value, std::string_view eventPath);
    static void UpdateFMODParameters();

    // ---- Playing ----------------------------------------------------------------------------------
    static void StartEvent(std::string_view eventPath);
    static void StopCurrentEvent();  // with fade-out, then released
    static bool InTutorial();        // "AssistingElder.Complete" is not 1
    static bool InThrum();           // "LordThrum.InPuzzle" is 1
    // The path of the instance's event; none for an empty or released handle.
    static std::optional<std::string> GetEventInstancePath(const engine::AudioEventInstance& instance);

    // ---- Queries ----------------------------------------------------------------------------------
    static const engine::AudioEventInstance& currentMusicEvent() { return state->_currentMusicEvent; }
    static const std::vector<MusicRegion>& regions() { return state->_regions; }  // current first
    static bool running() { return static_cast<bool>(state->_gameMusicRoutine); }

    static constexpr float kFirstDecisionSeconds = 1;  // game seconds after the start
    static constexpr float kRestSeconds = 3;           // after each decision

private:
    static engine::Routine GameMusicRoutine();
    static MusicRegion* FindRegion(std::string_view eventPath);
    static MusicParameter* FindParameter(std::vector<MusicParameter>& parameters, std::string_view id);

    struct State {
        engine::AudioEventInstance _currentMusicEvent;
        std::string _tutorialEventPath = "event:/Music/Tutorial";
        std::vector<MusicRegion> _regions;
        engine::RoutineHandle _gameMusicRoutine;
    };
    static engine::ManagerState<State> state;
};
