/*
 * Handles a pickup from its start to its removal. On start, and again at each slot load, it asks
 * IsTaken and destroys its object if the find is already recorded. Taking it runs the optional
 * effects in a fixed order, records the id and destroys the object.
 */
#include "progression/economy/trigger_object_collectable.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"
#include "progression/economy/collectable_saving.h"
#include "story/missions/mission_data.h"
#include "story/missions/missions.h"

engine::ManagerState<TriggerObject_Collectable::State> TriggerObject_Collectable::state;

void TriggerObject_Collectable::SetCollectableMission(MissionData* mission) {
    _collectableMission = mission;
}

void TriggerObject_Collectable::Start() {
    CollectableSaving::collectablesLoaded().AddListener(
        this, &TriggerObject_Collectable::CollectablesLoadedReceived);
    // A load that finished before this object started raises no event for it, so the check is also
    // made directly.
    CollectablesLoadedReceived();
}

void TriggerObject_Collectable::CollectablesLoadedReceived() {
    // IsTaken is virtual, so a derived pickup can add its own reason to be gone.
    if (IsTaken()) engine::Destroy(&gameObject());
}

bool TriggerObject_Collectable::IsTaken() const {
    // An empty id is never looked up, so pickups without one cannot count as taken.
    return !_uniqueID.empty() && CollectableSaving::IsCollected(_uniqueID);
}

void TriggerObject_Collectable::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (MissionData* mission = _collectableMission.Get()) Missions::StartMission(mission);
    if (!_customValueID.empty()) CustomValues::AddToCustomValue(_customValueID, 1);
    Corvo::Common::GameEvents::GameEventManager::Execute(_triggers);
    if (!_uniqueID.empty()) {
        if (_triggerVOClip) state->collected.Invoke();
        CollectableSaving::Collect(_uniqueID);
    }
    engine::Destroy(&gameObject());
}
