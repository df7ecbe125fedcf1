#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"

class MorvaneFight_TriggerObject;

// The next target of the pursuing boss.
class MorvaneFightPositionEvent : public Corvo::Common::Utility::SecureEvent<engine::Vector3> {};
// The spot of a platform fight, and the fight positions handed to the boss there.
class MorvaneFightFinalTriggerEvent
    : public Corvo::Common::Utility::SecureEvent<engine::Vector3,
                                                 std::vector<engine::Ref<engine::GameObject>>> {};

// One leg of the pursuit: its route points in order. Each point that fires sends the boss to its
// target and takes every earlier point still standing with it, so a player who cuts a corner
// leaves nothing behind; when the whole leg is used up the boss is called to the leg's platform.
class MorvaneFight_TriggerController : public engine::Component {
public:
    using PointList = std::vector<engine::Ref<engine::GameObject>>;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetTriggerObjects(std::vector<engine::Ref<MorvaneFight_TriggerObject>> points) {
        _triggerObjects = std::move(points);
    }
    void SetFightPos(engine::GameObject* fightPos) { _fightPos = fightPos; }
    void SetFightPositions(PointList positions) { _fightPositions = std::move(positions); }

    // ---- Operations -------------------------------------------------------------------------------
    void TriggeredObject(MorvaneFight_TriggerObject* point);  // the leg logic for a fired point
    void InvokeTriggered(const engine::Vector3& position) { _triggered.Invoke(position); }
    void InvokeFinalTrigger();  // the fight spot's position and the fight positions

    // ---- Queries and events -----------------------------------------------------------------------
    int timesTriggered() const { return _timesTriggered; }  // points fired or skipped so far
    int pointCount() const { return static_cast<int>(_triggerObjects.size()); }
    MorvaneFightPositionEvent& Triggered() { return _triggered; }
    MorvaneFightFinalTriggerEvent& FinalTrigger() { return _finalTrigger; }

private:
    void Start() override;  // numbers the points and listens to each

    std::vector<engine::Ref<MorvaneFight_TriggerObject>> _triggerObjects;  // authored, route order
    engine::Ref<engine::GameObject> _fightPos;                             // authored
    PointList _fightPositions;                                             // authored
    int _timesTriggered = 0;
    MorvaneFightPositionEvent _triggered;
    MorvaneFightFinalTriggerEvent _finalTrigger;
};
