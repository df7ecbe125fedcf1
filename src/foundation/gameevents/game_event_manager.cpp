#include "foundation/gameevents/game_event_manager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/routine.h"
#include "foundation/gameevents/game_event.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/utility/coroutine_runner.h"

namespace Corvo::Common::GameEvents {

// Each new runtime starts with an empty bus.
struct GameEventManager::State {
    // Made by subscriptions. Those of unloaded assets are dropped as the map grows, never while an
    // event is being raised (a listener may subscribe from inside a raise).
    EventMap _gameEvents;
    static constexpr size_t kFirstSweep = 64;
    size_t _sweepAt = kFirstSweep;
    int _raising = 0;
};
engine::ManagerState<GameEventManager::State> GameEventManager::state;

namespace {

// Waits a trigger's delay on its clock; a clock the data does not know waits nothing.
bool NeedsWait(const GameEventTrigger& trigger) {
    return trigger.delay >= GameEventTrigger::kMinimumDelay &&
           (trigger.delayType == TimeType::Scaled || trigger.delayType == TimeType::Unscaled);
}

// The routine owns its triggers: nothing the caller holds is read after the call, so a list whose
// holder is destroyed while it waits still sends.
engine::Routine RunTriggerList(GameEventTriggerList triggers, GameEventManager::Callback callback) {
    for (const GameEventTrigger& trigger : triggers) {
        if (NeedsWait(trigger)) {
            const float seconds = trigger.delay;
            if (trigger.delayType == TimeType::Scaled)
                co_await engine::WaitSeconds{seconds};
            else
                co_await engine::WaitRealSeconds{seconds};
        }
        if (!trigger.Trigger(false)) co_return;
    }
    if (callback.IsOwnerAlive()) callback.Call();
}

}  // namespace

size_t GameEventManager::EventKeyHash::operator()(const EventKey& key) const {
    return std::hash<const void*>{}(key.slot) ^ (static_cast<size_t>(key.generation) * 0x9e3779b97f4a7c15ull);
}

GameEvent* GameEventManager::Find(const GameEventData* event) {
    if (!event || event->IsDestroyed()) return nullptr;
    const engine::ObjectHandle handle = event->handle();
    EventMap& events = state->_gameEvents;
    auto found = events.find(EventKey{handle.identityKey(), handle.identityGeneration()});
    return found == events.end() ? nullptr : found->second.event.get();
}

size_t GameEventManager::subscribedEventCount() {
    return state->_gameEvents.size();
}

// Each scene build makes its event assets anew; without this the bus would keep one entry for every
// asset ever subscribed to, for the whole run.
void GameEventManager::DropEventsOfUnloadedAssets() {
    State& s = *state;
    if (s._raising > 0 || s._gameEvents.size() < s._sweepAt) return;
    std::erase_if(s._gameEvents, [](const auto& entry) { return !entry.second.asset.IsAlive(); });
    s._sweepAt = std::max(State::kFirstSweep, 2 * s._gameEvents.size());
}

void GameEventManager::AddListener(GameEventData* event, Handler handler) {
    if (!event || event->IsDestroyed()) {
        engine::Log::Error(
            "GameEventManager: cannot subscribe to no game event; nothing was subscribed. "
            "Assign the event asset first.");
        return;
    }
    const engine::ObjectHandle handle = event->handle();
    const EventKey key{handle.identityKey(), handle.identityGeneration()};
    EventMap& events = state->_gameEvents;
    auto found = events.find(key);
    if (found == events.end()) {
        DropEventsOfUnloadedAssets();
        found = events.emplace(key, EventEntry{handle, std::make_unique<GameEvent>()}).first;
    }
    found->second.event->AddListener(handler);
}

void GameEventManager::RemoveListener(GameEventData* event, const Handler& handler) {
    if (GameEvent* gameEvent = Find(event)) gameEvent->RemoveListener(handler);
}

void GameEventManager::Invoke(GameEventData* event, const GameEventInfo* payload) {
    if (!event || event->IsDestroyed()) {
        engine::Log::Error(
            "GameEventManager: cannot raise no game event; nothing was sent. "
            "Assign the event asset first.");
        return;
    }
    GameEvent* gameEvent = Find(event);
    if (!gameEvent) return;  // nobody listens: the send is dropped, not queued
    static const GameEventInfo kEmptyPayload;
    ++state->_raising;
    gameEvent->Invoke(payload ? *payload : kEmptyPayload);
    --state->_raising;
}

void GameEventManager::ExecuteTriggerList(const GameEventTriggerList& list, Callback callback) {
    if (list.empty()) return;
    Utility::CoroutineRunner::RunCoroutine(RunTriggerList(list, std::move(callback)));
}

void GameEventManager::ExecuteTriggerList(GameEventTriggerList&& list, Callback callback) {
    if (list.empty()) return;
    Utility::CoroutineRunner::RunCoroutine(RunTriggerList(std::move(list), std::move(callback)));
}

void GameEventManager::ExecuteDelayed(const GameEventTrigger& trigger) {
    Utility::CoroutineRunner::RunCoroutine(RunTriggerList(GameEventTriggerList{trigger}, {}));
}

}  // namespace Corvo::Common::GameEvents
