/*
 * Keeps count of the used points of a route leg. Start numbers the points and subscribes to them;
 * a fired point then passes its target on, is switched off with the earlier ones still active, and
 * raises the count. When the count equals the length of the list, the final event goes out with
 * the fight spot's position.
 */
#include "combat/bosses/morvane_fight_trigger_controller.h"

#include "combat/bosses/morvane_fight_trigger_object.h"
#include "engine/core/log.h"

void MorvaneFight_TriggerController::Start() {
    for (size_t i = 0; i < _triggerObjects.size(); ++i) {
        MorvaneFight_TriggerObject* point = _triggerObjects[i].Get();
        if (point == nullptr) {
            engine::Log::Error(
                "MorvaneFight_TriggerController \"{}\": route point {} is missing; the leg ends "
                "only when the others are used up.",
                gameObject().name(), i);
            continue;
        }
        // The number is the place in the list, gaps included, because TriggeredObject compares
        // these numbers to find the earlier points.
        point->Init(static_cast<int>(i));
        point->Triggered().AddListener(this, &MorvaneFight_TriggerController::TriggeredObject);
    }
}

void MorvaneFight_TriggerController::TriggeredObject(MorvaneFight_TriggerObject* point) {
    if (point == nullptr) return;
    _triggered.Invoke(point->GetNextTarget());
    point->gameObject().SetActive(false);
    ++_timesTriggered;
    for (const engine::Ref<MorvaneFight_TriggerObject>& entry : _triggerObjects) {
        MorvaneFight_TriggerObject* earlier = entry.Get();
        if (earlier == nullptr || earlier->GetIndex() >= point->GetIndex()) continue;
        // An inactive point has been counted already, so it is passed over. With four points, if
        // point 2 fires first, 0 and 1 go with it and the count is 3; point 3 then makes it 4 and
        // ends the leg.
        if (!earlier->gameObject().activeSelf()) continue;
        earlier->gameObject().SetActive(false);
        ++_timesTriggered;
    }
    engine::Log::Message("{}: {} of {} points passed", gameObject().name(), _timesTriggered,
                         _triggerObjects.size());
    if (_timesTriggered == static_cast<int>(_triggerObjects.size())) InvokeFinalTrigger();
}

void MorvaneFight_TriggerController::InvokeFinalTrigger() {
    const engine::GameObject* spot = _fightPos.Get();
    if (spot == nullptr) {
        engine::Log::Error(
            "MorvaneFight_TriggerController \"{}\" has no fight spot; the boss stays where the "
            "leg left him. Give it the platform spot.",
            gameObject().name());
        return;
    }
    _finalTrigger.Invoke(spot->transform().position(), _fightPositions);
}
