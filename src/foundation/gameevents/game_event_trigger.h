#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"

namespace Corvo::Common::GameEvents {

// The clock a trigger's delay runs on. Other values may come from data; they wait nothing.
enum class TimeType : int32_t {
    Unscaled = 0,  // real seconds: runs on while game time is frozen
    Scaled = 1,    // game seconds: stands still while game time is frozen
};

struct BoolIDPair {
    std::string id;
    bool value = false;
};
struct IntIDPair {
    std::string id;
    int32_t value = 0;
};
struct FloatIDPair {
    std::string id;
    float value = 0;
};
struct StringIDPair {
    std::string id;
    std::string value;
};
struct ObjectIDPair {
    std::string id;
    engine::Ref<engine::Object> value;
};
struct FMODEventIDPair {
    std::string id;
    std::string value;  // path of an audio event ("event:/...")
};

// One authored send: the event, an optional delay and the named values of its payload. Callers
// may overwrite a pair's value before firing. A delayed send carries a copy of the trigger taken
// when it was fired: later changes to the pairs, or the trigger's end, do not reach it; an object
// destroyed meanwhile arrives as none.
class GameEventTrigger {
public:
    // Delays below this count as none (seconds).
    static constexpr float kMinimumDelay = 0.001f;

    GameEventTrigger() = default;
    explicit GameEventTrigger(engine::Ref<GameEventData> event, float delaySeconds = 0,
                              TimeType timeType = TimeType::Unscaled);

    // Fires the trigger: with `useDelay` and a delay of at least kMinimumDelay, through a one-trigger
    // list that waits first; otherwise builds the payload and sends it now. Returns false (with an
    // error logged) when nothing could be sent: no event, or a name repeated within one kind.
    bool Trigger(bool useDelay) const;
    // Builds the payload from the pairs, kind by kind, each list in order. False (error logged) on a
    // repeated name; `payload` then holds the values put before it.
    bool BuildPayload(GameEventInfo& payload) const;
    // Authoring clean-up: drops every pair whose name the event does not declare for its kind.
    void ClearOldCache();

    engine::Ref<GameEventData> gameEventData;  // the event to send
    float delay = 0;                           // seconds to wait before the send
    TimeType delayType = TimeType::Unscaled;
    std::vector<BoolIDPair> bools;
    std::vector<IntIDPair> ints;
    std::vector<FloatIDPair> floats;
    std::vector<StringIDPair> strings;
    std::vector<ObjectIDPair> objects;
    std::vector<FMODEventIDPair> fmodEvents;
};

// Components hold their lists as plain vectors.
using GameEventTriggerList = std::vector<GameEventTrigger>;

}  // namespace Corvo::Common::GameEvents
