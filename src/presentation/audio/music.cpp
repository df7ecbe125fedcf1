/*
 * Polls the game's state in a routine and keeps the playing track matched to it. The routine picks
 * the track from the puzzle and tutorial flags or the head of the region list, and starts one only
 * when the playing path differs. Entering or leaving a region reorders that list and is heard at
 * the next decision, while a parameter change is stored and sent to the playing track at once.
 */
#include "presentation/audio/music.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/utility/coroutine_runner.h"

engine::ManagerState<Music::State> Music::state;

namespace {

const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Music.Initialize", &Music::Initialize);

using Corvo::Common::Utility::CoroutineRunner;

Music::MusicRegion Region(const char* path, std::vector<const char*> binary, std::vector<const char*> blend) {
    Music::MusicRegion region(path);
    for (const char* id : binary) region.binaryParameters.push_back({id, 0});
    for (const char* id : blend) region.blendParameters.push_back({id, 0});
    return region;
}

}  // namespace

void Music::Initialize() {
    // Cleared first, so that a repeated call does not list the regions twice. The order below also
    // sets the default: Forest is at the front until a region is entered.
    state->_regions.clear();
    state->_regions.push_back(
        Region("event:/Music/Forest",
               {"Forest_Heights", "Forest_VillageAndFarm", "Forest_Camp", "Forest_Swamp"}, {}));
    state->_regions.push_back(Region("event:/Music/Snow", {"Snow_Town", "Snow_Lake"}, {"Snow_Altitude"}));
    state->_regions.push_back(Region("event:/Music/City", {}, {"City_Old", "City_Factory", "City_Mod"}));
    Quitting::quitToMenuEvent().AddListener(&Music::QuitReceived);
}

void Music::BeginGameMusic() {
    if (state->_gameMusicRoutine) return;
    state->_gameMusicRoutine = CoroutineRunner::RunCoroutine(GameMusicRoutine());
}

// The routine is stopped before the track, since a later decision would start music again. The
// order of the regions is kept, so the next start resumes with the region at the front.
void Music::EndGameMusic() {
    if (state->_gameMusicRoutine) {
        CoroutineRunner::StopCoroutine(state->_gameMusicRoutine);
        state->_gameMusicRoutine = {};
    }
    for (MusicRegion& region : state->_regions) {
        for (MusicParameter& parameter : region.binaryParameters) parameter.value = 0;
        for (MusicParameter& parameter : region.blendParameters) parameter.value = 0;
    }
    StopCurrentEvent();
}

void Music::QuitReceived() {
    EndGameMusic();
}

// The pointer refers to a slot of the region list. Entering or leaving a region moves other
// contents into that slot, so use the pointer at once and do not store it.
Music::MusicRegion* Music::FindRegion(std::string_view eventPath) {
    for (MusicRegion& region : state->_regions)
        if (region.eventPath == eventPath) return &region;
    return nullptr;
}

Music::MusicParameter* Music::FindParameter(std::vector<MusicParameter>& parameters, std::string_view id) {
    for (MusicParameter& parameter : parameters)
        if (parameter.id == id) return &parameter;
    return nullptr;
}

void Music::EnterRegion(std::string_view path) {
    std::vector<MusicRegion>& regions = state->_regions;
    const auto found = std::find_if(regions.begin(), regions.end(),
                                    [path](const MusicRegion& region) { return region.eventPath == path; });
    // Moves the one region to the front and keeps the order of the others: entering City turns
    // Forest, Snow, City into City, Forest, Snow.
    if (found != regions.end()) std::rotate(regions.begin(), found, found + 1);
}

void Music::ExitRegion(std::string_view path) {
    std::vector<MusicRegion>& regions = state->_regions;
    const auto found = std::find_if(regions.begin(), regions.end(),
                                    [path](const MusicRegion& region) { return region.eventPath == path; });
    // The mirror case: leaving City turns City, Forest, Snow into Forest, Snow, City, so the
    // region entered before it leads again.
    if (found != regions.end()) std::rotate(found, found + 1, regions.end());
}

void Music::UpdateBinaryParameter(std::string_view id, bool on, std::string_view eventPath) {
    if (MusicRegion* region = FindRegion(eventPath))
        if (MusicParameter* parameter = FindParameter(region->binaryParameters, id)) {
            // With Snow_Town on, switching Snow_Lake on leaves Town at 0 and Lake at 1; switching
            // Lake off then leaves both at 0.
            if (on)  // one binary area at a time: the last one entered wins
                for (MusicParameter& other : region->binaryParameters) other.value = 0;
            parameter->value = on ? 1 : 0;
        }
    UpdateFMODParameters();
}

void Music::UpdateBlendParameter(std::string_view id, float value, std::string_view eventPath) {
    if (MusicRegion* region = FindRegion(eventPath))
        if (MusicParameter* parameter = FindParameter(region->blendParameters, id)) parameter->value = value;
    UpdateFMODParameters();
}

void Music::UpdateFMODParameters() {
    engine::AudioEventInstance& current = state->_currentMusicEvent;
    std::string path;
    if (!current.GetPath(&path)) return;  // silent
    for (MusicRegion& region : state->_regions) {
        // A track that belongs to no region, such as the tutorial's, matches nothing here and
        // receives no values.
        if (region.eventPath != path) continue;
        for (const std::vector<MusicParameter>* list : {&region.binaryParameters, &region.blendParameters})
            for (const MusicParameter& parameter : *list) {
                float playing = 0;
                // The read only tests that the track has this parameter; the stored value is sent
                // whatever the track reports.
                if (current.GetParameter(parameter.id, &playing))
                    current.SetParameter(parameter.id, parameter.value);
            }
    }
}

// Overwrites the current handle without stopping what it refers to, so StopCurrentEvent must be
// called first or the old track can no longer be reached through it.
void Music::StartEvent(std::string_view eventPath) {
    state->_currentMusicEvent = engine::Audio::CreateInstance(eventPath);
    state->_currentMusicEvent.Start();
}

void Music::StopCurrentEvent() {
    // The released handle is kept: its queries fail, so the next decision starts the right track.
    state->_currentMusicEvent.Stop(engine::AudioStopMode::AllowFadeOut);
    state->_currentMusicEvent.Release();
}

bool Music::InTutorial() {
    return CustomValues::GetCustomValue("AssistingElder.Complete") != 1;
}

bool Music::InThrum() {
    return CustomValues::GetCustomValue("LordThrum.InPuzzle") == 1;
}

std::optional<std::string> Music::GetEventInstancePath(const engine::AudioEventInstance& instance) {
    std::string path;
    if (!instance.GetPath(&path)) return std::nullopt;
    return path;
}

// Both waits are inside the loop, so decisions fall about 1, 5 and 9 game seconds after the start.
// The puzzle room is tested before the tutorial, so it silences the tutorial track too.
engine::Routine Music::GameMusicRoutine() {
    for (;;) {
        co_await engine::WaitSeconds{kFirstDecisionSeconds};
        const std::optional<std::string> current = GetEventInstancePath(state->_currentMusicEvent);
        if (InThrum()) {
            StopCurrentEvent();
        } else if (InTutorial()) {
            // An empty or released handle gives no path, which compares unequal to any string, so
            // silence also leads to a start here and in the region case.
            if (current != state->_tutorialEventPath) {
                StopCurrentEvent();
                StartEvent(state->_tutorialEventPath);
            }
        } else if (!state->_regions.empty()) {
            const std::string& regionPath = state->_regions.front().eventPath;
            if (current != regionPath) {
                StopCurrentEvent();
                StartEvent(regionPath);
            }
        }
        // A track started just above takes on the values stored while another track, or none, was
        // playing.
        UpdateFMODParameters();
        co_await engine::WaitSeconds{kRestSeconds};
    }
}
