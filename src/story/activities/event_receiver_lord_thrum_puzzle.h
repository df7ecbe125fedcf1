#pragma once

#include "foundation/gameevents/game_event_receiver.h"
#include "foundation/gameevents/game_event_trigger.h"

// The designers' hooks into the puzzle rooms, each on its own authored game event.

// Creates the room template named by the payload object "RegionPrefab" where the doors create theirs;
// a send without one does nothing.
class EventReceiver_LoadLordThrumPuzzle : public GameEventReceiver {
public:
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;
};

// While a room is current: its triggers, then the room is abandoned.
class EventReceiver_LordThrumPuzzleAbandon : public GameEventReceiver {
public:
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;
    Corvo::Common::GameEvents::GameEventTriggerList _triggers;
};

// While a room is current: its triggers, then the room is finished.
class EventReceiver_LordThrumPuzzleFinish : public GameEventReceiver {
public:
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;
    Corvo::Common::GameEvents::GameEventTriggerList _triggers;
};
