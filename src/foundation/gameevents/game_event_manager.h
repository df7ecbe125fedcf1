#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/runtime/manager_state.h"
#include "foundation/events/listener.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_trigger.h"

namespace Corvo::Common::GameEvents {

class GameEvent;
class GameEventData;

// The static bus of game events: one multicast event per event asset, synchronous delivery, and
// trigger lists run one trigger after the other on the routine host with their delays.
class GameEventManager {
public:
    using Handler = Utility::Listener<GameEventInfo>;
    // Run after a list's last send. Tie it to its owner, (owner, method) or (owner, closure): a
    // callback whose engine owner was destroyed while the list ran is not run. An empty one never is.
    using Callback = Utility::Listener<>;

    // Subscriptions. A handler already present is not added twice; handlers of destroyed owners
    // are skipped. No event asset logs an error and subscribes nothing.
    static void AddListener(GameEventData* event, Handler handler);
    template <class C, class M>
    static void AddListener(GameEventData* event, C* owner, M method) {
        AddListener(event, Handler(owner, method));
    }
    static void RemoveListener(GameEventData* event, const Handler& handler);

    // Delivers `payload` to the event's handlers at once, in subscription order. An event nobody has
    // subscribed to drops the send; no event asset logs an error. A null payload reaches the
    // handlers as an empty one.
    static void Invoke(GameEventData* event, const GameEventInfo* payload);
    static void Invoke(GameEventData* event, const GameEventInfo& payload) { Invoke(event, &payload); }

    // Runs a list: each trigger waits its own delay after the previous send, then builds its payload
    // and sends it; the callback runs after the last one. Everything up to the first delay runs
    // inside this call. An empty list does nothing (the callback is not run). A trigger that cannot
    // be sent ends the list with an error, the callback unrun. The routine runs a copy of the list
    // taken by this call: it outlives the list, its holder and whoever started it, and changes made
    // to the list afterwards do not reach it. Objects in the payloads that are destroyed meanwhile
    // go out as none.
    static void ExecuteTriggerList(const GameEventTriggerList& list, Callback callback = {});
    static void ExecuteTriggerList(GameEventTriggerList&& list, Callback callback = {});
    static void Execute(const GameEventTriggerList& list, Callback callback = {}) {
        ExecuteTriggerList(list, std::move(callback));
    }
    static void Execute(GameEventTriggerList&& list, Callback callback = {}) {
        ExecuteTriggerList(std::move(list), std::move(callback));
    }

    // The event of an asset, or null when nothing has subscribed to it.
    static GameEvent* Find(const GameEventData* event);
    static size_t subscribedEventCount();  // entries held, those of unloaded assets not yet dropped included

private:
    friend class GameEventTrigger;
    // A single trigger whose own delay applies (GameEventTrigger::Trigger with useDelay).
    static void ExecuteDelayed(const GameEventTrigger& trigger);

    struct EventKey {
        const void* slot = nullptr;  // the asset's handle identity: an unloaded asset's key is never reused
        uint32_t generation = 0;
        friend bool operator==(const EventKey&, const EventKey&) = default;
    };
    struct EventKeyHash {
        size_t operator()(const EventKey& key) const;
    };
    struct EventEntry {
        engine::ObjectHandle asset;  // the event asset, to drop the entry once it is unloaded
        std::unique_ptr<GameEvent> event;
    };
    using EventMap = std::unordered_map<EventKey, EventEntry, EventKeyHash>;
    static void DropEventsOfUnloadedAssets();

    // Defined beside the bus, where GameEvent is whole.
    struct State;
    static engine::ManagerState<State> state;
};

}  // namespace Corvo::Common::GameEvents
