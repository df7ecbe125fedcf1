#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "story/missions/mission_data.h"

// The base of every minigame: the component on the root of a spawned minigame template. The
// registry (Minigames) holds at most one running minigame and is the only one that ends it: it calls
// Cancel or Complete and destroys the scene object right after, so whatever the minigame made must
// be released there. A minigame that ends itself asks the registry (CompleteCurrentMinigame or
// CancelCurrentMinigame), never destroys itself.
//
// Overrides call the base operation first. The base hides the tracked mission for the minigame's
// time and gives it back at its end.
class Minigame : public engine::Component {
public:
    // ---- Called by the registry, in this order of slots -------------------------------------------
    // It has just become the running minigame: remembers the selected mission, clears the selection
    // (the log refuses while the players are in a mission) and runs the start triggers.
    virtual void Initialize();
    // Selects the remembered mission again (the log refuses in a mission or for a complete one),
    // then runs the cancel or the complete triggers.
    virtual void Cancel();
    virtual void Complete();

    // ---- Authoring --------------------------------------------------------------------------------
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnStart;
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnCancel;
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnComplete;

    // ---- Queries ----------------------------------------------------------------------------------
    MissionData* cachedSelectedMission() const { return _cachedSelectedMission.Get(); }

private:
    void RestoreSelectedMission();

    engine::Ref<MissionData> _cachedSelectedMission;  // selected when it started, or none
};
