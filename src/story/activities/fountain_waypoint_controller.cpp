/*
 * Hands its distance to a distance checker and answers the checker's in-range event by sending the
 * conversation trigger and stopping the checker.
 */
#include "story/activities/fountain_waypoint_controller.h"

#include "engine/core/log.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/distance_checker.h"

void FountainWaypointController::Start() {
    DistanceChecker* checker = _distanceChecker.Get();
    if (!checker) {
        engine::Log::Error(
            "FountainWaypointController on \"{}\": it has no distance checker; it never fires.",
            gameObject().name());
        return;
    }
    // Listening starts before Init, so an event raised as early as Init would still be heard.
    checker->InRange().AddListener(this, &FountainWaypointController::TriggerFountainEvent);
    checker->Init(_distance);
}

void FountainWaypointController::TriggerFountainEvent() {
    if (_conversationTrigger.gameEventData.Get()) _conversationTrigger.Trigger(true);
    if (DistanceChecker* checker = _distanceChecker.Get()) checker->Stop();
}
