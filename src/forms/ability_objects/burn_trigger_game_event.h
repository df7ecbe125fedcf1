#pragma once

#include <utility>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "forms/ability_objects/flammable.h"
#include "foundation/gameevents/game_event_trigger.h"

// Sends one game event (its delay applying) each time the authored flammable catches fire.
class BurnTriggerGameEvent : public engine::Component {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    // Taken when it starts; refused with an error after that.
    void SetFlammable(Flammable* flammable);
    void SetTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) { _trigger = std::move(trigger); }

private:
    void Start() override;  // listens to the flammable's burn start
    void BurnStarted();

    engine::Ref<Flammable> _flammable;  // authored; none: it never sends
    Corvo::Common::GameEvents::GameEventTrigger _trigger;
};
