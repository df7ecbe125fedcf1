/*
 * Turns an authored trigger into a send. Trigger builds a payload from the pair lists, then either
 * gives it to the bus at once or hands a copy of the trigger to the bus's delayed path, which
 * calls Trigger again with `useDelay` false once the wait is over. ClearOldCache stands apart: it
 * prunes pairs against the event's declarations, which sending does not consult.
 */
#include "foundation/gameevents/game_event_trigger.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "foundation/gameevents/game_event_manager.h"

namespace Corvo::Common::GameEvents {

namespace {

template <class Pair>
void KeepDeclared(std::vector<Pair>& pairs, const std::vector<std::string>& declared) {
    // Walks from the back, so an erase shifts only pairs already checked. With three pairs the
    // body sees 2, 1, 0; with none it never runs.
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

bool GameEventTrigger::BuildPayload(GameEventInfo& payload) const {
    for (const BoolIDPair& pair : bools)
        if (!payload.PutBool(pair.id, pair.value)) return false;
    for (const IntIDPair& pair : ints)
        if (!payload.PutInt(pair.id, pair.value)) return false;
    for (const FloatIDPair& pair : floats)
        if (!payload.PutFloat(pair.id, pair.value)) return false;
    for (const StringIDPair& pair : strings)
        if (!payload.PutString(pair.id, pair.value)) return false;
    // An object that is already gone is put as null, yet its name still counts as present.
    for (const ObjectIDPair& pair : objects)
        if (!payload.PutObject(pair.id, pair.value.Get())) return false;
    for (const FMODEventIDPair& pair : fmodEvents)
        if (!payload.PutFMODEvent(pair.id, pair.value)) return false;
    return true;
}

bool GameEventTrigger::Trigger(bool useDelay) const {
    GameEventInfo payload;
    // Checked before the event, so a trigger with both a repeated name and no event reports only
    // the repeated name.
    if (!BuildPayload(payload)) {
        engine::Log::Error(
            "GameEventTrigger: the send of game event {} was dropped: its values repeat a name within one "
            "kind.",
            EventLabel(gameEventData));
        return false;
    }
    GameEventData* event = gameEventData.Get();
    if (!event) {
        engine::Log::Error(
            "GameEventTrigger: a trigger with no game event was fired; nothing was sent. Assign the event "
            "asset it should send.");
        return false;
    }
    // With `useDelay`, a delay of 0.5 goes to the routine and 0.0005 is sent now. True then means
    // only that the send was handed over: an error met after the wait is logged but does not reach
    // this caller.
    if (useDelay && delay >= kMinimumDelay) {
        // The payload built above only checked the pairs; the waiting copy builds its own when the
        // delay has run out, so objects destroyed meanwhile go out as none.
        GameEventManager::ExecuteDelayed(*this);
        return true;
    }
    // Nothing of this trigger is touched after the send: a handler may destroy its holder.
    GameEventManager::Invoke(event, payload);
    return true;
}

void GameEventTrigger::ClearOldCache() {
    // Without an event there is nothing to compare with, so the pairs are all kept.
    if (!gameEventData) return;
    const GameEventData& event = *gameEventData;
    KeepDeclared(bools, event.eventBools);
    KeepDeclared(ints, event.eventInts);
    KeepDeclared(floats, event.eventFloats);
    KeepDeclared(strings, event.eventStrings);
    KeepDeclared(fmodEvents, event.eventFMODEvents);
    // Objects need their own loop because their declarations are name and type pairs. Only the
    // name is compared, so an object of the wrong type stays.
    for (size_t i = objects.size(); i-- > 0;) {
        const bool declared =
            std::any_of(event.eventObjects.begin(), event.eventObjects.end(),
                        [&](const ObjectIDTypePair& d) { return d.objectID == objects[i].id; });
        if (!declared) objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace Corvo::Common::GameEvents
