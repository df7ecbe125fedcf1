#pragma once

#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_info.h"

namespace Corvo::Common::GameEvents {

// The multicast event of one game event; the bus makes one per event asset.
class GameEvent : public Utility::SecureEvent<GameEventInfo> {};

}  // namespace Corvo::Common::GameEvents
