#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "story/missions/mission_data.h"

// Offers the circle-of-stones mission once its prerequisites are done: every 3 game seconds it checks
// that the mission is not yet in the log and every prerequisite mission is complete (none listed
// passes), and then runs its triggers, once per scene life. Without the mission it is refused with
// one error and never checks.
class CircleOfStonesChecker : public engine::Component {
public:
    static constexpr float kCheckInterval = 3;  // game seconds

    bool triggered() const { return _triggered; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCosMission(MissionData* mission) { _cosMission = mission; }
    void SetPrerequisiteMissions(std::vector<engine::Ref<MissionData>> missions) {
        _prerequesiteMissions = std::move(missions);
    }
    void SetTriggersOnComplete(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _triggersOnComplete = std::move(triggers);
    }

private:
    void Start() override;
    void Update() override;
    bool Ready() const;

    engine::Ref<MissionData> _cosMission;
    std::vector<engine::Ref<MissionData>> _prerequesiteMissions;
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnComplete;
    float _checkTimer = 0;  // game seconds since the last check
    bool _triggered = false;
    bool _authored = false;
};
