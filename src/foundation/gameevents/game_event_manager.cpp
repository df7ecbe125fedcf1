#include "foundation/gameevents/game_event_manager.h"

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
    EventMap _gameEvents;  // entries are made only by subscriptions and never removed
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
    return found == events.end() ? nullptr : found->second.get();
}

void GameEventManager::AddListener(GameEventData* event, Handler handler) {
    if (!event || event->IsDestroyed()) {
        engine::Log::Error(
            "GameEventManager: cannot subscribe to no game event; nothing was subscribed. "
            "Assign the event asset first.");
        return;
    }
    const engine::ObjectHandle handle = event->handle();
    std::unique_ptr<GameEvent>& entry =
        state->_gameEvents[EventKey{handle.identityKey(), handle.identityGeneration()}];
    if (!entry) entry = std::make_unique<GameEvent>();
    entry->AddListener(handler);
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
    gameEvent->Invoke(payload ? *payload : kEmptyPayload);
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
