#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "forms/ability_objects/smashable.h"
#include "foundation/gameevents/game_event_trigger.h"

// Runs designer triggers when its smashable is smashed, also when the smash was restored from the
// save, so that what the triggers change in the scene is there again in a continued game.
class SmashableGameEvents : public engine::Component {
public:
    using GameEventTriggerList = Corvo::Common::GameEvents::GameEventTriggerList;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetSmashable(Smashable* smashable) { _smashable = smashable; }
    void SetSmashEvents(GameEventTriggerList events) { _smashEvents = std::move(events); }

private:
    void Start() override;  // subscribes; a smashable already smashed runs the triggers now
    void StateChanged(Smashable::SmashableState state);

    engine::Ref<Smashable> _smashable;  // authored
    GameEventTriggerList _smashEvents;
    bool _ran = false;  // the triggers run once per lifetime
};
