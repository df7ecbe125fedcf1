#pragma once

#include <utility>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "forms/ability_objects/flammable.h"
#include "foundation/gameevents/game_event_trigger.h"

// Runs one trigger list each time the authored flammable catches fire and another each time it
// burns up (a fire put out is no burn end).
class BurnTriggerMultiGameEvent : public engine::Component {
public:
    using GameEventTriggerList = Corvo::Common::GameEvents::GameEventTriggerList;

    // ---- Authoring --------------------------------------------------------------------------------
    // Taken when it starts; refused with an error after that.
    void SetFlammable(Flammable* flammable);
    void SetBurnTrigger(GameEventTriggerList triggers) { _burnTrigger = std::move(triggers); }
    void SetBurnEndTrigger(GameEventTriggerList triggers) { _burnEndTrigger = std::move(triggers); }

private:
    void Start() override;  // listens to the flammable's burn start and burn end
    void BurnStarted();
    void BurnEnded();

    engine::Ref<Flammable> _flammable;  // authored; none: it never runs a list
    GameEventTriggerList _burnTrigger;
    GameEventTriggerList _burnEndTrigger;
};
