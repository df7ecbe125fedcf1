/*
 * Offers a mission once its prerequisites are complete, by polling the mission log at a fixed
 * interval. Start decides whether checking makes sense at all; Update then runs until the triggers
 * have fired once.
 */
#include "story/activities/circle_of_stones_checker.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/runtime/time.h"
#include "foundation/gameevents/game_event_manager.h"
#include "story/missions/mission_data.h"
#include "story/missions/missions.h"

void CircleOfStonesChecker::Start() {
    _authored = _cosMission.Get() != nullptr;
    if (!_authored)
        engine::Log::Error("CircleOfStonesChecker on \"{}\": it names no mission to offer; it never checks.",
                           gameObject().name());
}

void CircleOfStonesChecker::Update() {
    if (!_authored || _triggered) return;
    _checkTimer += engine::Time::deltaTime();
    if (_checkTimer < kCheckInterval) return;
    // Subtracting instead of zeroing carries the overshoot into the next interval.
    _checkTimer -= kCheckInterval;
    if (!Ready()) return;
    // Set before Execute, so the triggers cannot fire a second time.
    _triggered = true;
    Corvo::Common::GameEvents::GameEventManager::Execute(_triggersOnComplete);
}

// A prerequisite whose asset is gone can never complete: it holds the offer back.
bool CircleOfStonesChecker::Ready() const {
    // Any log entry, whatever its state, means there is nothing left to offer.
    if (Missions::GetMissionLogEntry(_cosMission.Get())) return false;
    // An empty prerequisite list counts as fulfilled.
    return std::all_of(_prerequesiteMissions.begin(), _prerequesiteMissions.end(),
                       [](const engine::Ref<MissionData>& mission) {
                           const Missions::MissionLogEntry* entry =
                               Missions::GetMissionLogEntry(mission.Get());
                           return entry && entry->missionState == Missions::MissionState::Complete;
                       });
}
