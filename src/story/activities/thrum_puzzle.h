#pragma once

#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "foundation/events/int_event.h"
#include "foundation/utility/position_data.h"
#include "story/activities/thrum_door_data.h"

namespace engine {
class Transform;
}  // namespace engine

// The controller of a rhythm puzzle room, on the room's template (created by its door). While the
// room lives it is the current room and keeps the room's beat clock: every beat length of game time
// it raises beatEvent with the next beat number, at most one beat a frame, wrapping to 0 at the
// maximum. It moves itself into the puzzle scene once that has loaded, and it sends the player back
// to the overworld when the room is left, abandoned or finished (finishing completes the door). While
// a room is current, the hero runs and jumps less far and the scooter stays away.
class ThrumPuzzle : public engine::Component {
public:
    static constexpr const char* kInPuzzleValue = "LordThrum.InPuzzle";
    static constexpr const char* kPuzzleScene = "LordThrum";

    // ---- Static state -----------------------------------------------------------------------------
    static ThrumPuzzle* current() { return state->_current.Get(); }  // the room in use, or none
    static bool inPuzzle() { return state->_current.Get() != nullptr; }

    // ---- Commands ---------------------------------------------------------------------------------
    void LeavePuzzle();    // "LordThrum.InPuzzle" to 0, then back to the overworld at the door
    void AbandonPuzzle();  // the same as leaving
    // Completes the room's door (its data's, or the door last entered without data), then leaves.
    void FinishPuzzle();
    static void QuitReceived();  // the return to the menu: no room is current

    // ---- Queries ----------------------------------------------------------------------------------
    Corvo::Common::Utility::IntEvent& beatEvent() { return _beatEvent; }  // with the new beat number
    float beatLength() const { return 60 / _bpm; }                        // seconds of game time
    int32_t currentBeat() const { return _currentBeat; }
    engine::Transform* resetPoint() const;  // where a player in trance is sent back; may be none
    ThrumDoorData* thrumDoorData() const { return _thrumDoorData.Get(); }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetDoorPosition(PositionData* position) { _doorPosition = position; }
    void SetResetPoint(engine::Transform* point);
    void SetThrumDoorData(ThrumDoorData* data) { _thrumDoorData = data; }
    void SetBpm(float bpm) { _bpm = bpm; }
    void SetMaxBeats(int32_t maxBeats) { _maxBeats = maxBeats; }

    // ---- Component calls --------------------------------------------------------------------------
    void Start() override;      // becomes current, starts the move into the puzzle scene
    void Update() override;     // the beat clock
    void OnDestroy() override;  // no longer current; two-player mode back when it was on

private:
    engine::Routine MoveToSceneRoutine();

    engine::Ref<PositionData> _doorPosition;  // back in the overworld
    engine::Ref<engine::GameObject> _resetPoint;
    engine::Ref<ThrumDoorData> _thrumDoorData;  // may be none
    float _bpm = 220;                           // beats per minute
    int32_t _maxBeats = 1024;                   // the beat number that wraps to 0
    float _beatTimer = 0;                       // game seconds since the last beat
    int32_t _currentBeat = 0;
    bool _multiplayer = false;  // two-player mode was on when the room started
    Corvo::Common::Utility::IntEvent _beatEvent;
    engine::LogOnce _badTempo;

    struct State {
        engine::Ref<ThrumPuzzle> _current;
    };
    static engine::ManagerState<State> state;
};
