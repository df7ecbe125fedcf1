#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/position_data.h"
#include "story/activities/thrum_door_data.h"
#include "story/interaction/interactable.h"
#include "story/missions/mission_data.h"

// A door in the overworld into one of the rhythm puzzle rooms. Using it outside a mission raises the
// puzzle start, changes the world to the scene "LordThrum" and creates the room's template; inside a
// mission (unless the door is meant for missions) it runs its popup triggers and stays shut. Its look
// follows its completion every frame: the completed door, or the incomplete one with the sign of its
// difficulty.
class ThrumDoor : public Interactable {
public:
    using MissionZone = MissionData::MissionZone;
    enum class Difficulty : int32_t { Easy = 0, Medium = 1, Hard = 2 };
    static constexpr float kRoomOrigin = -50;  // x and z of the room's template, metres

    // ---- Operations -------------------------------------------------------------------------------
    void Interact(Actor* actor) override;  // the base, then enters or shows the popup
    void Update() override;                // the look

    // ---- Queries ----------------------------------------------------------------------------------
    std::string uniqueID() const;  // the data's id when the door has data, else its own
    ThrumDoorData* thrumDoorData() const { return _thrumDoorData.Get(); }
    MissionZone zone() const { return _zone; }
    // The door last entered: its own id field (not its data's) and its region.
    static const std::string& currentID() { return state->currentID; }
    static MissionZone currentZone() { return state->currentZone; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCanInteractInMission(bool can) { _canInteractInMission = can; }
    void SetUniqueID(std::string id) { _uniqueID = std::move(id); }
    void SetThrumDoorData(ThrumDoorData* data) { _thrumDoorData = data; }
    void SetZone(MissionZone zone) { _zone = zone; }
    void SetPuzzlePrefab(engine::Prefab* prefab) { _puzzlePrefab = prefab; }
    void SetPuzzleStartPosition(PositionData* position) { _puzzleStartPosition = position; }
    void SetDoorLooks(engine::GameObject* completed, engine::GameObject* incomplete) {
        _completedDoor = completed;
        _incompleteDoor = incomplete;
    }
    void SetSign(engine::Animator* animator,
                 std::vector<engine::Ref<engine::RuntimeAnimatorController>> byDifficulty) {
        _spriteAnimator = animator;
        _difficultyAnimators = std::move(byDifficulty);
    }
    void SetDifficulty(Difficulty difficulty) { _difficulty = difficulty; }
    void SetInMissionPopup(Corvo::Common::GameEvents::GameEventTriggerList popup) {
        _inMissionPopup = std::move(popup);
    }

private:
    void Enter();

    bool _canInteractInMission = false;  // set: the door opens during a mission too
    std::string _uniqueID;
    engine::Ref<ThrumDoorData> _thrumDoorData;  // may be none
    MissionZone _zone = MissionZone::Neutral;
    engine::Ref<engine::Prefab> _puzzlePrefab;
    engine::Ref<PositionData> _puzzleStartPosition;  // in the scene "LordThrum"
    engine::Ref<engine::GameObject> _completedDoor;
    engine::Ref<engine::GameObject> _incompleteDoor;
    engine::Ref<engine::Animator> _spriteAnimator;
    std::vector<engine::Ref<engine::RuntimeAnimatorController>> _difficultyAnimators;  // by Difficulty
    Difficulty _difficulty = Difficulty::Easy;
    Corvo::Common::GameEvents::GameEventTriggerList _inMissionPopup;
    engine::LogOnce _noSign;
    engine::LogOnce _noRoom;

    struct State {
        std::string currentID;
        MissionZone currentZone = MissionZone::Neutral;
    };
    static engine::ManagerState<State> state;
};
