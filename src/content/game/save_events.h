#pragma once

#include "engine/runtime/runtime.h"
#include "foundation/gameevents/game_event_data.h"

namespace veyran::content {

// The game scene's save on request: raising it saves the "customValues" chunk at once (the scene's
// EventReceiver_Saving listens). For a story value that must outlast a quit before the next mission
// save, such as a phone call taken. Made on first need.
inline Corvo::Common::GameEvents::GameEventData* SaveCustomValuesEvent() {
    using Corvo::Common::GameEvents::GameEventData;
    constexpr const char* kName = "Game/SaveCustomValues";
    if (auto* found = engine::Assets::Find<GameEventData>(kName)) return found;
    return engine::Assets::Create<GameEventData>(kName);
}

}  // namespace veyran::content
