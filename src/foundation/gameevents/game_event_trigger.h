#pragma once

#include <cstdint>
#include <memory>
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

class GameEventTrigger;

namespace detail {
// Where a trigger lives now. A running trigger list holds these instead of the triggers, so a
// trigger that moves (its list grew) is still found and one that is gone (its owner was
// destroyed) ends the list quietly instead of being read from freed memory.
struct TriggerAnchor {
    const GameEventTrigger* trigger = nullptr;  // null once the trigger is destroyed
};
}  // namespace detail

// One authored send: the event, an optional delay and the named values of its payload. Callers
// may overwrite a pair's value before firing; values are read when the payload is built, so a
// delayed send carries what its pairs hold when the delay has run out.
class GameEventTrigger {
public:
    // Delays below this count as none (seconds).
    static constexpr float kMinimumDelay = 0.001f;

    GameEventTrigger() = default;
    explicit GameEventTrigger(engine::Ref<GameEventData> event, float delaySeconds = 0,
                              TimeType timeType = TimeType::Unscaled);
    GameEventTrigger(const GameEventTrigger& other);
    GameEventTrigger(GameEventTrigger&& other) noexcept;
    GameEventTrigger& operator=(const GameEventTrigger& other);
    GameEventTrigger& operator=(GameEventTrigger&& other) noexcept;
    ~GameEventTrigger();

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

private:
    friend class GameEventManager;
    // Made on first need by a running list; follows the trigger through moves.
    const std::shared_ptr<detail::TriggerAnchor>& anchor() const;
    void Orphan() noexcept;

    mutable std::shared_ptr<detail::TriggerAnchor> _anchor;
};

// Components hold their lists as plain vectors.
using GameEventTriggerList = std::vector<GameEventTrigger>;

}  // namespace Corvo::Common::GameEvents
