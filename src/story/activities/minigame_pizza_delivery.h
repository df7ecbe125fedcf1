#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/position_data.h"
#include "story/activities/minigame.h"

class Actor;
class Waypoint;
namespace Corvo::Common::GameEvents {
class GameEventInfo;
}

// Carry an order to a customer picked at random on a route picked at random, against the route's
// time. Peaceful mode keeps ambient enemies away meanwhile. Using the customer stops the clock; the
// designers' customer-reached event pays the first loot tier the time taken qualifies for (else the
// first consolation tier) and takes the waypoint away; their events complete the minigame.
class Minigame_PizzaDelivery : public Minigame {
public:
    struct PizzaRoute {
        engine::Ref<PositionData> positionData;  // where the customer stands, and his yaw
        float time = 0;                          // seconds allowed
    };
    struct RandomLootChoice {
        Corvo::Common::GameEvents::GameEventTriggerList eventsOnLoot;
    };
    struct LootTier {
        bool consolationPrize = false;
        float percentOfTotalTime = 0;  // fraction of the route's time the delivery must beat
        std::vector<RandomLootChoice> randomLootChoices;
    };

    // ---- Registry calls (each calls the base first) -----------------------------------------------
    void Initialize() override;  // peaceful mode, route, waypoint, clock and customer
    void Cancel() override;      // peaceful mode off; waypoint and customer removed
    void Complete() override;    // the customer removed (and what a missing hand-over left behind)

    // ---- Queries ----------------------------------------------------------------------------------
    bool deliveryActive() const { return _deliveryActive; }           // the clock runs
    float timeLeft() const { return _timeLeft; }                      // game seconds
    float normalizedTimeLeft() const { return _normalizedTimeLeft; }  // 1 at the start, down to 0
    engine::GameObject* currentNPC() const { return _currentNPC.Get(); }
    const Waypoint* waypoint() const { return _waypoint.get(); }

    // ---- Authoring --------------------------------------------------------------------------------
    std::vector<PizzaRoute> _routes;
    std::vector<engine::Ref<engine::Prefab>> _npcPool;
    std::vector<LootTier> lootTiers;  // in the order they are tried
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _customerReachedEvent;

private:
    void Update() override;
    void CustomerInteracted(Actor* actor);
    void CustomerReached(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void DropWaypoint();
    void DestroyCustomer();
    const LootTier* ChooseTier(float elapsed) const;

    bool _deliveryActive = false;
    std::shared_ptr<Waypoint> _waypoint;        // in Waypoints while held
    const PizzaRoute* _currentRoute = nullptr;  // into _routes, which nothing changes while it runs
    float _timeLeft = 0;
    float _normalizedTimeLeft = 1;
    engine::Ref<engine::GameObject> _currentNPC;
};
