/*
 * Runs one timed delivery. Initialize picks a route and a customer at random, puts a waypoint at
 * the destination and starts the clock, which Update runs down. Talking to the customer only
 * freezes the clock. The hand-over comes with the customer-reached event, whose handler turns the
 * time used into a loot tier, fires one of its trigger lists and drops the waypoint. Complete and
 * Cancel then clear up whatever is still held.
 */
#include "story/activities/minigame_pizza_delivery.h"

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "story/activities/peaceful_mode.h"
#include "story/interaction/interactable.h"
#include "story/missions/waypoint.h"
#include "story/missions/waypoints.h"

using Corvo::Common::GameEvents::GameEventManager;

void Minigame_PizzaDelivery::Initialize() {
    Minigame::Initialize();
    PeacefulMode::Enable();
    if (_routes.empty()) {
        engine::Log::Error("Minigame_PizzaDelivery on \"{}\" has no routes; there is nothing to deliver.",
                           gameObject().name());
        return;
    }
    // Range's upper bound has to be exclusive here, since the result indexes the vector directly.
    _currentRoute = &_routes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_routes.size())))];
    const PositionData* place = _currentRoute->positionData.Get();
    if (!place) {
        engine::Log::Error(
            "Minigame_PizzaDelivery on \"{}\": the chosen route has no position; nothing is delivered.",
            gameObject().name());
        // With no route held, Update returns at once and the clock stays still.
        _currentRoute = nullptr;
        return;
    }
    _waypoint = std::make_shared<Waypoint>(place->position);
    Waypoints::AddWaypoint(_waypoint);
    _deliveryActive = true;
    _timeLeft = _currentRoute->time;
    _normalizedTimeLeft = 1;
    if (_npcPool.empty()) {
        engine::Log::Error("Minigame_PizzaDelivery on \"{}\" has no customer templates; nobody waits there.",
                           gameObject().name());
    } else if (const engine::Prefab* customer =
                   _npcPool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_npcPool.size())))]
                       .Get()) {
        _currentNPC = engine::Instantiate(*customer, place->position, place->rotation(), nullptr);
        if (engine::GameObject* npc = _currentNPC.Get())
            if (Interactable* interactable = npc->GetComponent<Interactable>())
                interactable->interactEvent().AddListener(this, &Minigame_PizzaDelivery::CustomerInteracted);
    }
    if (_customerReachedEvent)
        GameEventManager::AddListener(_customerReachedEvent.Get(), this,
                                      &Minigame_PizzaDelivery::CustomerReached);
}

void Minigame_PizzaDelivery::Update() {
    if (!_currentRoute || !_deliveryActive) return;
    // MoveTowards stops at 0, so the elapsed time worked out in CustomerReached never exceeds the
    // route's time.
    _timeLeft = engine::math::MoveTowards(_timeLeft, 0, engine::Time::deltaTime());
    _normalizedTimeLeft = _currentRoute->time > 0 ? _timeLeft / _currentRoute->time : 0;
}

void Minigame_PizzaDelivery::CustomerInteracted(Actor*) {
    _deliveryActive = false;
}

// The first match wins, so list order matters. With a route of 100 seconds and tiers at 0.5 and
// 0.8, an elapsed 60 fails 60 < 50 but passes 60 < 80 and takes the second. The comparison is
// strict: when the clock has run out, elapsed is 100 and even a tier at 1.0 fails, which leaves
// the first consolation tier, or null when there is none.
const Minigame_PizzaDelivery::LootTier* Minigame_PizzaDelivery::ChooseTier(float elapsed) const {
    for (const LootTier& tier : lootTiers)
        if (elapsed < _currentRoute->time * tier.percentOfTotalTime) return &tier;
    for (const LootTier& tier : lootTiers)
        if (tier.consolationPrize) return &tier;
    return nullptr;
}

void Minigame_PizzaDelivery::CustomerReached(const Corvo::Common::GameEvents::GameEventInfo&) {
    PeacefulMode::Disable();
    if (_currentRoute) {
        const float elapsed = _currentRoute->time - _timeLeft;
        if (const LootTier* tier = ChooseTier(elapsed); tier && !tier->randomLootChoices.empty()) {
            const auto pick = static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(tier->randomLootChoices.size())));
            GameEventManager::ExecuteTriggerList(tier->randomLootChoices[pick].eventsOnLoot);
        }
    }
    DropWaypoint();
}

void Minigame_PizzaDelivery::DropWaypoint() {
    // Both the hand-over and the end of the minigame come through here, so a second call must do
    // nothing. The registry is told first, while the pointer it needs is still held.
    if (!_waypoint) return;
    Waypoints::RemoveWaypoint(_waypoint.get());
    _waypoint.reset();
}

void Minigame_PizzaDelivery::DestroyCustomer() {
    if (engine::GameObject* npc = _currentNPC.Get()) engine::Destroy(npc);
    _currentNPC = nullptr;
}

void Minigame_PizzaDelivery::Complete() {
    Minigame::Complete();
    // Completed before the hand-over: without this the destination would stay on every HUD and
    // enemies would stop spawning until the next return to the menu.
    if (_waypoint) {
        // CustomerReached drops the waypoint, so one still held here means the hand-over has not
        // run.
        PeacefulMode::Disable();
        DropWaypoint();
    }
    DestroyCustomer();
}

void Minigame_PizzaDelivery::Cancel() {
    Minigame::Cancel();
    PeacefulMode::Disable();
    DropWaypoint();
    DestroyCustomer();
}
