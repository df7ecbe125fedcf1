#pragma once

// Records the sends of one game event: how many, and a copy of each payload as it arrived.
//
//   GameEventRecorder opened(MakeEvent("Opened"));
//   ...
//   EXPECT_EQ(opened.count(), 1u);
//   EXPECT_EQ(opened.last().GetInt("Count"), 3);
//
// The record is shared: copies of a recorder read the same sends, and the bus may outlive all of
// them without calling into freed memory. Objects in a payload read as none once destroyed, as they
// do for any handler.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"

namespace veyran::testing {

class GameEventRecorder {
public:
    using GameEventData = Corvo::Common::GameEvents::GameEventData;
    using GameEventInfo = Corvo::Common::GameEvents::GameEventInfo;

    // A new event asset named `name`, listened to from now on.
    explicit GameEventRecorder(const std::string& name)
        : GameEventRecorder(engine::Assets::Create<GameEventData>(name)) {}
    explicit GameEventRecorder(GameEventData* event) : event_(event) {
        Corvo::Common::GameEvents::GameEventManager::AddListener(event, handler_);
    }

    // Queries
    GameEventData* event() const { return event_; }
    // An undelayed send of this event with no pairs: add pairs to the copy before authoring it.
    Corvo::Common::GameEvents::GameEventTrigger Send(float delay = 0) const {
        return Corvo::Common::GameEvents::GameEventTrigger(event_, delay);
    }
    size_t count() const { return sends_->size(); }
    bool empty() const { return sends_->empty(); }
    const std::vector<GameEventInfo>& all() const { return *sends_; }  // oldest first
    // The latest send; a test failure (and an empty payload) when there was none.
    const GameEventInfo& last() const {
        if (!sends_->empty()) return sends_->back();
        ADD_FAILURE() << "the game event was never sent";
        static const GameEventInfo none;
        return none;
    }

    // Commands
    void clear() { sends_->clear(); }

private:
    GameEventData* event_ = nullptr;
    std::shared_ptr<std::vector<GameEventInfo>> sends_ = std::make_shared<std::vector<GameEventInfo>>();
    Corvo::Common::GameEvents::GameEventManager::Handler handler_{
        [sends = sends_](const GameEventInfo& payload) { sends->push_back(payload); }};
};

}  // namespace veyran::testing
