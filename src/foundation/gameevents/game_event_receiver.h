#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"

// The base of every scene receiver: a component that names one game event and runs its
// ReceiveEvent on every send of it. It subscribes when it is created, so the event must be set
// before it wakes (inside a creation batch, as scene builders and templates make objects). Without
// an event the bus reports the error at creation and the receiver never receives anything.
class GameEventReceiver : public engine::Component {
public:
    // ---- Authoring (before the component wakes) ---------------------------------------------------
    void SetGameEvent(Corvo::Common::GameEvents::GameEventData* gameEvent) { _gameEvent = gameEvent; }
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
