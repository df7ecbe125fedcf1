#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"

// The base of every scene receiver: a component that names one game event and runs its
// ReceiveEvent on every send of it. It subscribes when it wakes (set the event inside a creation
// batch, as scene builders and templates make objects); an event set after that moves the
// subscription to it. Without an event the bus reports the error and the receiver receives nothing.
class GameEventReceiver : public engine::Component {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    // Before the receiver wakes: the event it will subscribe to. After: leaves the old event and
    // listens to this one from now on.
    void SetGameEvent(Corvo::Common::GameEvents::GameEventData* gameEvent);
    void SetDebugLog(bool debugLog) { _debugLog = debugLog; }
    Corvo::Common::GameEvents::GameEventData* gameEvent() const { return _gameEvent.Get(); }

    // ---- Virtual operations, in slot order (receivers that override call the base first) ----------
    // The creation hook: subscribes ReceiveEvent to the event.
    void Awake() override;
    // With the debug switch: "Event <EVENT> triggered of type <FULL TYPE NAME>" under "GameEvents".
    virtual void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload);

    // The debug line for this receiver and its event, upper-cased as the log shows it.
    std::string DebugLine() const;

private:
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _gameEvent;  // the event listened to
    bool _debugLog = false;
};
