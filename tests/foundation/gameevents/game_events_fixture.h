/*
 * Shared base for the game event tests: it creates events, builds triggers and records what
 * listeners receive. Recorders append to one `deliveries` list in order of arrival, so a test can
 * compare order, time and payload across several listeners.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "support/runtime_fixture.h"

namespace veyran::testing {

// A runtime with helpers to make game events and to record who received what, and when.
class GameEventsTest : public RuntimeTest {
protected:
    using GameEventData = Corvo::Common::GameEvents::GameEventData;
    using GameEventInfo = Corvo::Common::GameEvents::GameEventInfo;
    using GameEventManager = Corvo::Common::GameEvents::GameEventManager;
    using GameEventTrigger = Corvo::Common::GameEvents::GameEventTrigger;
    using GameEventTriggerList = Corvo::Common::GameEvents::GameEventTriggerList;
    using TimeType = Corvo::Common::GameEvents::TimeType;

    // Holds its own copy of the payload, so it can still be read after the send has finished.
    struct Delivery {
        std::string listener;
        double realTime;  // real seconds since the runtime started
        GameEventInfo payload;
    };

    GameEventData* MakeEvent(std::string name) {
        return engine::Assets::Create<GameEventData>(std::move(name));
    }

    // Subscribes a recorder named `listener` to `event`.
    void Record(GameEventData* event, std::string listener) {
        // The handler captures `this` and writes to `deliveries`, so the event must not be sent
        // once the fixture is gone.
        GameEventManager::AddListener(
            event, GameEventManager::Handler([this, listener](const GameEventInfo& info) {
                deliveries.push_back({listener, engine::Time::unscaledTime(), info});
            }));
    }

    // Names in order of delivery; a listener called twice appears twice.
    std::vector<std::string> Listeners() const {
        std::vector<std::string> names;
        for (const Delivery& d : deliveries) names.push_back(d.listener);
        return names;
    }

    // Only builds the trigger; nothing goes out until `Trigger` is called on it or a list runs it.
    static GameEventTrigger Send(GameEventData* event, float delay = 0, TimeType type = TimeType::Unscaled) {
        return GameEventTrigger(event, delay, type);
    }

    std::vector<Delivery> deliveries;
};

}  // namespace veyran::testing
