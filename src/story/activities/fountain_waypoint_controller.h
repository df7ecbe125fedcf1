#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/distance_checker.h"

// Fires its conversation trigger once, the first time the player comes within its distance of the
// fountain (its distance checker's target). Without a checker it is refused with one error.
class FountainWaypointController : public engine::Component {
public:
    void TriggerFountainEvent();  // the trigger, then the checker stops: once only

    // ---- Authoring --------------------------------------------------------------------------------
    void SetDistance(float metres) { _distance = metres; }
    void SetDistanceChecker(DistanceChecker* checker) { _distanceChecker = checker; }
    void SetConversationTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _conversationTrigger = std::move(trigger);
    }

private:
    void Start() override;

    float _distance = 10;  // metres
    engine::Ref<DistanceChecker> _distanceChecker;
    Corvo::Common::GameEvents::GameEventTrigger _conversationTrigger;
};
