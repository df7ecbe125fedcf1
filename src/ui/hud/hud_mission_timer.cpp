/*
 * Follows one mission timer, chosen by the shared game event, and writes its time to the label
 * each frame. TimerEventReceived sets or clears the timer, and Update reads it; _timerEnabled also
 * decides whether the element may display.
 */
#include "ui/hud/hud_mission_timer.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_manager.h"
#include "story/missions/mission_timer.h"

std::string HUD_MissionTimer::FormatTime(float seconds) {
    // Rounding before splitting keeps the seconds below 60: 119.6 becomes 120 and prints "2:00",
    // and 62.5 goes to the even 62, "1:02".
    const auto whole = static_cast<long long>(engine::math::RoundHalfToEven(seconds));
    return fmt::format("{0}:{1:02}", whole / 60, whole % 60);
}

void HUD_MissionTimer::Start() {
    if (_missionTimerEvent)
        Corvo::Common::GameEvents::GameEventManager::AddListener(_missionTimerEvent.Get(), this,
                                                                 &HUD_MissionTimer::TimerEventReceived);
    Clear();
}

void HUD_MissionTimer::TimerEventReceived(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    if (!payload.GetBool("Enable")) {
        Clear();
        return;
    }
    auto* object = payload.GetObject<engine::GameObject>("TimerObject");
    Mission_Timer* timer = object ? object->GetComponent<Mission_Timer>() : nullptr;
    // An enabling event without a usable timer leaves the one already shown in place.
    if (!timer) {
        engine::Log::Error("HUD_MissionTimer: the timer event enables no Mission_Timer; nothing to show");
        return;
    }
    _missionTimer = timer;
    _timerEnabled = true;
}

void HUD_MissionTimer::Clear() {
    _missionTimer = nullptr;
    _timerEnabled = false;
    if (_timerText) _timerText->SetText({});
}

void HUD_MissionTimer::Update() {
    HUD_Element::Update();
    if (!_missionTimer) {
        // Enabled without a timer means it was destroyed with no disabling event, so the display
        // is cleared here.
        if (_timerEnabled) Clear();
        return;
    }
    if (_timerText) _timerText->SetText(FormatTime(_missionTimer->currentTime()));
}
