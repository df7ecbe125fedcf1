/*
 * Turns an interaction into a move to the puzzle scene and keeps the door's look in step with
 * Thrum's record. Interact decides between the popup and Enter; Enter checks for a room first,
 * then raises the start event, triggers the scene change, creates the room and records the door in
 * the shared state. Update runs apart from this and asks Thrum each frame whether the door is
 * complete.
 */
#include "story/activities/thrum_door.h"

#include "engine/animation/animator.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "story/activities/thrum.h"
#include "story/activities/thrum_door_data.h"
#include "story/missions/missions.h"

engine::ManagerState<ThrumDoor::State> ThrumDoor::state;

namespace {
constexpr const char* kPuzzleScene = "LordThrum";
}  // namespace

std::string ThrumDoor::uniqueID() const {
    if (const ThrumDoorData* data = _thrumDoorData.Get()) return data->id;
    return _uniqueID;
}

void ThrumDoor::Interact(Actor* actor) {
    Interactable::Interact(actor);
    // A mission holds the player in the overworld unless the door is meant to open during one.
    if (Missions::InMission() && !_canInteractInMission) {
        for (const Corvo::Common::GameEvents::GameEventTrigger& trigger : _inMissionPopup)
            trigger.Trigger(true);
        return;
    }
    Enter();
}

void ThrumDoor::Enter() {
    const engine::Prefab* room = _puzzlePrefab.Get();
    if (!room) {
        // Without a room the scene change would strand the player in an empty puzzle scene.
        _noRoom.Error(
            "ThrumDoor \"{}\" has no puzzle room template; the door stays shut. Set its puzzle prefab.",
            gameObject().name());
        return;
    }
    const GlobalReferences* globals = GlobalReferences::instance();
    if (globals && globals->thrumStartEvent)
        Corvo::Common::GameEvents::GameEventManager::Invoke(globals->thrumStartEvent.Get(), nullptr);
    Corvo::Common::GameEvents::GameEventTrigger change(globals ? globals->changeSceneEvent
                                                               : GlobalReferences::Event{});
    // The scene name and the arrival position travel as named parameters of the change event, so
    // the keys must match what its listeners read.
    change.strings.push_back({"SceneName", kPuzzleScene});
    change.objects.push_back({"NewPosition", _puzzleStartPosition.Get()});
    change.Trigger(false);
    engine::Instantiate(*room, {kRoomOrigin, 0, kRoomOrigin}, engine::math::Identity());
    // Recorded last, so a door refused for want of a room leaves the previously entered door in
    // place.
    state->currentID = _uniqueID;
    state->currentZone = _zone;
}

void ThrumDoor::Update() {
    const bool complete = Thrum::IsDoorComplete(uniqueID());
    if (engine::GameObject* done = _completedDoor.Get()) done->SetActive(complete);
    if (engine::GameObject* open = _incompleteDoor.Get()) open->SetActive(!complete);
    if (complete) return;
    engine::Animator* sign = _spriteAnimator.Get();
    if (!sign) return;
    // A negative difficulty turns into a huge unsigned number, so the one size test below refuses
    // values at both ends.
    const auto index = static_cast<size_t>(_difficulty);
    if (index >= _difficultyAnimators.size()) {
        _noSign.Error(
            "ThrumDoor \"{}\" has no sign controller for its difficulty {}; the sign keeps its look.",
            gameObject().name(), static_cast<int32_t>(_difficulty));
        return;
    }
    // Compared first so that an unchanged sign is not given its controller again every frame.
    if (sign->runtimeAnimatorController() != _difficultyAnimators[index].Get())
        sign->SetRuntimeAnimatorController(_difficultyAnimators[index].Get());
}
