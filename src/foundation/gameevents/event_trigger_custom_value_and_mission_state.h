#pragma once

#include "foundation/gameevents/event_trigger_custom_value_conditional.h"

class MissionData;

// The conditional sender that also asks whether a mission is in progress: its list runs only while
// that equals `_inMission`. It checks again whenever a mission starts, is quit or fails, and when
// the whole mission log is replaced.
class EventTrigger_CustomValueAndMissionState : public EventTrigger_CustomValueConditional {
public:
    void SetInMission(bool inMission) { _inMission = inMission; }

    void Start() override;
    bool ConditionsMet() override;

private:
    void MissionChanged(MissionData*) { PerformCheck(); }

    bool _inMission = false;
};
