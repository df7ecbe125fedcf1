#include "foundation/gameevents/game_event_trigger.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "foundation/gameevents/game_event_manager.h"

namespace Corvo::Common::GameEvents {

namespace {

template <class Pair>
void KeepDeclared(std::vector<Pair>& pairs, const std::vector<std::string>& declared) {
    for (size_t i = pairs.size(); i-- > 0;)
        if (std::find(declared.begin(), declared.end(), pairs[i].id) == declared.end())
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
}

std::string EventLabel(const engine::Ref<GameEventData>& event) {
    return event ? fmt::format("\"{}\"", event->name()) : "(none)";
}

}  // namespace

GameEventTrigger::GameEventTrigger(engine::Ref<GameEventData> event, float delaySeconds, TimeType timeType)
    : gameEventData(std::move(event)), delay(delaySeconds), delayType(timeType) {}

// A copy is a new trigger: it never inherits a running list's interest in the original.
GameEventTrigger::GameEventTrigger(const GameEventTrigger& other)
    : gameEventData(other.gameEventData),
      delay(other.delay),
      delayType(other.delayType),
      bools(other.bools),
      ints(other.ints),
      floats(other.floats),
      strings(other.strings),
      objects(other.objects),
      fmodEvents(other.fmodEvents) {}

// A move carries the trigger's identity along: a list that waits on it finds it in its new place.
GameEventTrigger::GameEventTrigger(GameEventTrigger&& other) noexcept
    : gameEventData(std::move(other.gameEventData)),
      delay(other.delay),
      delayType(other.delayType),
      bools(std::move(other.bools)),
      ints(std::move(other.ints)),
      floats(std::move(other.floats)),
      strings(std::move(other.strings)),
      objects(std::move(other.objects)),
      fmodEvents(std::move(other.fmodEvents)),
      _anchor(std::move(other._anchor)) {
    if (_anchor) _anchor->trigger = this;
}

// Copying values in keeps this trigger's identity: a list waiting on it sends the new values.
GameEventTrigger& GameEventTrigger::operator=(const GameEventTrigger& other) {
    if (this == &other) return *this;
    gameEventData = other.gameEventData;
    delay = other.delay;
    delayType = other.delayType;
    bools = other.bools;
    ints = other.ints;
    floats = other.floats;
    strings = other.strings;
    objects = other.objects;
    fmodEvents = other.fmodEvents;
    return *this;
}

// Moving another trigger in replaces this one: a list waiting on the old one ends, one waiting on
// the other follows it here (this is how erasing from a list shifts the later triggers).
GameEventTrigger& GameEventTrigger::operator=(GameEventTrigger&& other) noexcept {
    if (this == &other) return *this;
    gameEventData = std::move(other.gameEventData);
    delay = other.delay;
    delayType = other.delayType;
    bools = std::move(other.bools);
    ints = std::move(other.ints);
    floats = std::move(other.floats);
    strings = std::move(other.strings);
    objects = std::move(other.objects);
    fmodEvents = std::move(other.fmodEvents);
    Orphan();
    _anchor = std::move(other._anchor);
    if (_anchor) _anchor->trigger = this;
    return *this;
}

GameEventTrigger::~GameEventTrigger() {
    Orphan();
}

void GameEventTrigger::Orphan() noexcept {
    if (_anchor) _anchor->trigger = nullptr;
    _anchor.reset();
}

const std::shared_ptr<detail::TriggerAnchor>& GameEventTrigger::anchor() const {
    if (!_anchor) _anchor = std::make_shared<detail::TriggerAnchor>(detail::TriggerAnchor{this});
    return _anchor;
}

bool GameEventTrigger::BuildPayload(GameEventInfo& payload) const {
    for (const BoolIDPair& pair : bools)
        if (!payload.PutBool(pair.id, pair.value)) return false;
    for (const IntIDPair& pair : ints)
        if (!payload.PutInt(pair.id, pair.value)) return false;
    for (const FloatIDPair& pair : floats)
        if (!payload.PutFloat(pair.id, pair.value)) return false;
    for (const StringIDPair& pair : strings)
        if (!payload.PutString(pair.id, pair.value)) return false;
    for (const ObjectIDPair& pair : objects)
        if (!payload.PutObject(pair.id, pair.value.Get())) return false;
    for (const FMODEventIDPair& pair : fmodEvents)
        if (!payload.PutFMODEvent(pair.id, pair.value)) return false;
    return true;
}

bool GameEventTrigger::Trigger(bool useDelay) const {
    GameEventInfo payload;
    if (!BuildPayload(payload)) {
        engine::Log::Error(
            "GameEventTrigger: the send of game event {} was dropped: its values repeat a name within one "
            "kind.",
            EventLabel(gameEventData));
        return false;
    }
    if (useDelay && delay >= kMinimumDelay) {
        // The payload built above only checked the pairs; the send builds a fresh one when the
        // delay has run out.
        GameEventManager::ExecuteDelayed(*this);
        return true;
    }
    GameEventData* event = gameEventData.Get();
    if (!event) {
        engine::Log::Error(
            "GameEventTrigger: a trigger with no game event was fired; nothing was sent. Assign the event "
            "asset it should send.");
        return false;
    }
    // Nothing of this trigger is touched after the send: a handler may destroy its holder.
    GameEventManager::Invoke(event, payload);
    return true;
}

void GameEventTrigger::ClearOldCache() {
    if (!gameEventData) return;
    const GameEventData& event = *gameEventData;
    KeepDeclared(bools, event.eventBools);
    KeepDeclared(ints, event.eventInts);
    KeepDeclared(floats, event.eventFloats);
    KeepDeclared(strings, event.eventStrings);
    KeepDeclared(fmodEvents, event.eventFMODEvents);
    for (size_t i = objects.size(); i-- > 0;) {
        const bool declared =
            std::any_of(event.eventObjects.begin(), event.eventObjects.end(),
                        [&](const ObjectIDTypePair& d) { return d.objectID == objects[i].id; });
        if (!declared) objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace Corvo::Common::GameEvents
