#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "ui/hud/hud_element.h"

class Mission_Timer;

// The countdown of the running mission timer, as "m:ss". Timers announce themselves on the shared
// timer game event ("Enable", "TimerObject"); the label shows the last one enabled until it is
// disabled or destroyed.
class HUD_MissionTimer : public HUD_Element {
public:
    // Whole seconds (halves to even) as minutes and two-digit seconds: 59.5 -> "1:00".
    static std::string FormatTime(float seconds);

    bool CanDisplay() const override { return _timerEnabled; }

    // ---- Queries ----------------------------------------------------------------------------------
    Mission_Timer* missionTimer() const { return _missionTimer.Get(); }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMissionTimerEvent(Corvo::Common::GameEvents::GameEventData* event) { _missionTimerEvent = event; }
    void SetTimerText(engine::RichTextLabel* text) { _timerText = text; }

protected:
    void Update() override;

private:
    void Start() override;
    void TimerEventReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void Clear();

    engine::Ref<Corvo::Common::GameEvents::GameEventData> _missionTimerEvent;  // the shared timer event
    engine::Ref<engine::RichTextLabel> _timerText;
    engine::Ref<Mission_Timer> _missionTimer;
    bool _timerEnabled = false;
};
