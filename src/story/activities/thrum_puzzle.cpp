/*
 * Keeps one puzzle room current, runs its beat clock and takes the player back out. Start
 * publishes the room in static state, where the room's pieces find it and subscribe to its beat
 * event; Update then raises that event. Finishing records the door's completion before it goes
 * through the same exit as leaving. The room stays current until it is destroyed or the game quits
 * to the menu.
 */
#include "story/activities/thrum_puzzle.h"

#include <cmath>

#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scenes.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/economy/points_of_interest.h"
#include "story/activities/thrum.h"
#include "story/activities/thrum_door.h"
#include "story/activities/thrum_door_data.h"

engine::ManagerState<ThrumPuzzle::State> ThrumPuzzle::state;

engine::Transform* ThrumPuzzle::resetPoint() const {
    engine::GameObject* point = _resetPoint.Get();
    return point ? &point->transform() : nullptr;
}

void ThrumPuzzle::SetResetPoint(engine::Transform* point) {
    _resetPoint = point ? &point->gameObject() : nullptr;
}

void ThrumPuzzle::Start() {
    state->_current = this;
    CustomValues::SetCustomValue(kInPuzzleValue, 1);
    Quitting::quitToMenuEvent().AddListener(&ThrumPuzzle::QuitReceived);
    StartRoutine(MoveToSceneRoutine());
    // The room is played alone; the second player comes back when it ends.
    if (Multiplayer::multiplayer()) {
        // Remembered so that OnDestroy restores two-player mode only if this room ended it.
        _multiplayer = true;
        Multiplayer::EndMultiplayer();
    }
}

engine::Routine ThrumPuzzle::MoveToSceneRoutine() {
    co_await engine::NextFrame{};
    engine::WaitUntil loaded{[] { return engine::Scenes::GetSceneByName(kPuzzleScene) != nullptr; }};
    // The move has to wait for the scene to exist, and it is looked up again afterwards because a
    // frame passes in between.
    co_await std::move(loaded);
    co_await engine::NextFrame{};
    // The room was made in the world being left; in the puzzle scene it goes when that unloads.
    if (engine::Scene* scene = engine::Scenes::GetSceneByName(kPuzzleScene))
        engine::Scenes::MoveGameObjectToScene(gameObject(), *scene);
}

void ThrumPuzzle::Update() {
    // Written as a negated test so that a NaN tempo fails it too; a zero tempo would make the beat
    // length infinite.
    if (!(_bpm > 0) || !std::isfinite(_bpm) || _maxBeats < 1) {
        _badTempo.Error(
            "ThrumPuzzle \"{}\": a tempo of {} beats per minute wrapping at {} beats gives no beat; the "
            "room's "
            "clock stands still. Give it a positive tempo and at least one beat.",
            gameObject().name(), _bpm, _maxBeats);
        return;
    }
    _beatTimer += engine::Time::deltaTime();
    const float length = beatLength();
    // One beat a frame at most: a long frame leaves the rest in the timer for the frames after.
    if (_beatTimer < length) return;
    // Subtracting instead of zeroing keeps the tempo from drifting. At 220 beats per minute a beat
    // lasts about 0.273 s, so a timer of 0.6 fires now, keeps 0.327 and fires again next frame.
    _beatTimer -= length;
    // The count starts at 0 and advances before the event, so the first beat raised is 1; with a
    // maximum of 4 the listeners get 1, 2, 3, 0.
    _currentBeat = _currentBeat + 1 >= _maxBeats ? 0 : _currentBeat + 1;
    _beatEvent.Invoke(_currentBeat);
}

void ThrumPuzzle::OnDestroy() {
    if (_multiplayer) Multiplayer::BeginMultiplayer();
    // Another room may have become current in the meantime, and its claim must survive this one's
    // end.
    if (state->_current.Get() == this) state->_current = nullptr;
}

void ThrumPuzzle::LeavePuzzle() {
    CustomValues::SetCustomValue(kInPuzzleValue, 0);
    const GlobalReferences* globals = GlobalReferences::instance();
    Corvo::Common::GameEvents::GameEventTrigger change(globals ? globals->changeSceneEvent
                                                               : GlobalReferences::Event{});
    change.strings.push_back({"SceneName", "Overworld"});
    change.objects.push_back({"NewPosition", _doorPosition.Get()});
    change.Trigger(false);
}

void ThrumPuzzle::AbandonPuzzle() {
    LeavePuzzle();
}

void ThrumPuzzle::FinishPuzzle() {
    if (ThrumDoorData* door = _thrumDoorData.Get()) {
        // Completion is recorded before LeavePuzzle triggers the scene change.
        Thrum::CompleteDoor(door->id, door->zone);
        PointsOfInterest::AddOrUpdatePOI(door);
        PointsOfInterest::SavePointsOfInterest();
    } else {
        Thrum::CompleteDoor(ThrumDoor::currentID(), ThrumDoor::currentZone());
    }
    LeavePuzzle();
}

// Static, so it works on whichever room is current; it clears the state without asking for a scene
// change.
void ThrumPuzzle::QuitReceived() {
    CustomValues::SetCustomValue(kInPuzzleValue, 0);
    state->_current = nullptr;
}
