/*
 * Adds a mission test to the conditional sender, and more moments at which to check it. The base
 * Start runs first, and its start check already goes through the ConditionsMet override below.
 */
#include "foundation/gameevents/event_trigger_custom_value_and_mission_state.h"

#include "story/missions/missions.h"

void EventTrigger_CustomValueAndMissionState::Start() {
    EventTrigger_CustomValueConditional::Start();
    Missions::missionStartEvent().AddListener(this, &EventTrigger_CustomValueAndMissionState::MissionChanged);
    Missions::missionQuitEvent().AddListener(this, &EventTrigger_CustomValueAndMissionState::MissionChanged);
    Missions::missionFailEvent().AddListener(this, &EventTrigger_CustomValueAndMissionState::MissionChanged);
    Missions::missionsReplacedEvent().AddListener(this,
                                                  &EventTrigger_CustomValueAndMissionState::PerformCheck);
}

bool EventTrigger_CustomValueAndMissionState::ConditionsMet() {
    // The mission test comes first, so while it fails the condition text is not parsed.
    return Missions::InMission() == _inMission && EventTrigger_CustomValueConditional::ConditionsMet();
}
