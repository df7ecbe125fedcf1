/*
 * Runs a pizza delivery from the order to its reward. Starting the minigame places a customer and
 * a waypoint at the route's end, turns peaceful mode on and sets the clock going; the
 * customer-reached event, which the tests raise through Reach, then pays out by the time taken and
 * clears the waypoint and the mode. Completing or cancelling must tidy up whatever the hand-over
 * has not already cleared. The last test puts the HUD meter beside a running delivery and checks
 * when it shows.
 */
#include "story/activities/minigame_pizza_delivery.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities_fixture.h"
#include "engine/ui/slider.h"
#include "story/activities/hud_pizza_meter.h"
#include "story/interaction/interactable.h"
#include "story/missions/waypoints.h"

namespace activities_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using veyran::testing::PrintTo;

// A delivery with one 60 s route to (5, 0, 8) facing 90 degrees, one customer who can be used, and
// loot tiers whose single choice each raises "<tier> loot".
class DeliveryTest : public ActivitiesTest {
protected:
    void SetUp() override {
        ActivitiesTest::SetUp();
        // The builder gives each customer an Interactable, which is what a test uses to talk to
        // the customer.
        customer = engine::Assets::Create<engine::Prefab>(
            "Customer", [](engine::GameObject& root) { root.AddComponent<Interactable>(); });
        reached = engine::Assets::Create<GameEventData>("CustomerReached");
        delivery = engine::GameObject::Create("Delivery")->AddComponent<Minigame_PizzaDelivery>();
        // With a single route and a single customer in the pool, whatever way the delivery picks
        // them, the outcome is known.
        delivery->_routes.push_back(
            {engine::Assets::Create<PositionData>("Door", engine::Vector3(5, 0, 8), 90.0f), 60});
        delivery->_npcPool.push_back(customer);
        // The delivery listens for the same event asset that Reach raises; with another one the
        // hand-over would never be noticed.
        delivery->_customerReachedEvent = reached;
    }

    void Tiers(const std::vector<float>& percents, bool withConsolation) {
        // The name comes from the share: 0.25 becomes "25 loot". The cast cuts off decimals, which
        // does no harm to 0.25, 0.5 and 0.75 because they are exact in binary; other shares could
        // come out one lower.
        for (float percent : percents) Tier(std::to_string(static_cast<int>(percent * 100)), false, percent);
        if (withConsolation) Tier("consolation", true, 0);
    }
    void Tier(const std::string& name, bool consolation, float percent) {
        Minigame_PizzaDelivery::LootTier tier;
        tier.consolationPrize = consolation;
        tier.percentOfTotalTime = percent;
        tier.randomLootChoices.push_back({{GameEventTrigger(CountingEvent(name + " loot"))}});
        delivery->lootTiers.push_back(tier);
    }
    void Seconds(int seconds) { StepFrames(4 * seconds, 0.25f); }  // exact in binary: no drift
    void Reach() { GameEventManager::Invoke(reached, GameEventInfo{}); }

    engine::Prefab* customer = nullptr;
    GameEventData* reached = nullptr;
    Minigame_PizzaDelivery* delivery = nullptr;
};

TEST_F(DeliveryTest, TheOrderGoesToTheCustomerOfTheRouteUnderPeacefulModeAndAgainstTheClock) {
    Minigames::StartMinigame(delivery);

    EXPECT_TRUE(PeacefulMode::enabled());
    ASSERT_NE(delivery->waypoint(), nullptr);
    EXPECT_TRUE(Waypoints::Contains(delivery->waypoint()));
    EXPECT_EQ(delivery->waypoint()->position, engine::Vector3(5, 0, 8));
    engine::GameObject* npc = delivery->currentNPC();
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->transform().position(), engine::Vector3(5, 0, 8));
    // Turns the forward axis by the customer's rotation and measures its yaw, so the check does
    // not depend on how the rotation is stored.
    EXPECT_NEAR(engine::math::YawOf(npc->transform().rotation() * engine::Vector3(0, 0, 1)), 90, 1e-3f);

    Seconds(15);
    EXPECT_FLOAT_EQ(delivery->timeLeft(), 45);
    EXPECT_FLOAT_EQ(delivery->normalizedTimeLeft(), 0.75f);
    // Brings the total to 65 s on a 60 s route, so without a floor the clock would read -5.
    Seconds(50);
    EXPECT_FLOAT_EQ(delivery->timeLeft(), 0);  // never below
    EXPECT_FLOAT_EQ(delivery->normalizedTimeLeft(), 0);
}

struct TierCase {
    const char* name;
    int seconds;
    bool withConsolation;
    std::vector<std::string> paid;
};

class DeliveryRewardTest : public DeliveryTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(DeliveryRewardTest, TheTimeTakenPaysTheFirstTierItBeatsElseTheConsolation) {
    Tiers({0.25f, 0.5f, 0.75f}, GetParam().withConsolation);
    Minigames::StartMinigame(delivery);
    Seconds(GetParam().seconds);
    // Kept from before the hand-over, because afterwards the delivery returns null and the
    // registry could no longer be asked about this waypoint.
    const Waypoint* waypoint = delivery->waypoint();

    Reach();

    EXPECT_EQ(raised, GetParam().paid);
    EXPECT_FALSE(Waypoints::Contains(waypoint));
    EXPECT_EQ(delivery->waypoint(), nullptr);
    EXPECT_FALSE(PeacefulMode::enabled());
}

// The share of the 60 s used must be below a tier's value: 10 s is 0.17 and beats 0.25, while 30 s
// is exactly 0.5, fails that tier and gets the 0.75 one. At 50 s the share is 0.83, which beats
// none, so only a consolation tier can pay.
INSTANTIATE_TEST_SUITE_P(Times, DeliveryRewardTest,
                         ::testing::Values(TierCase{"QuickDelivery", 10, true, {"25 loot"}},
                                           TierCase{"HalfTheTimeIsNotBelowHalf", 30, true, {"75 loot"}},
                                           TierCase{"TooSlowForAnyTier", 50, true, {"consolation loot"}},
                                           TierCase{"TooSlowWithoutAConsolationTier", 50, false, {}}),
                         veyran::testing::CaseName());

TEST_F(DeliveryTest, UsingTheCustomerStopsTheClockAndItsTimeDecidesTheReward) {
    Tiers({0.25f, 0.5f}, true);
    Minigames::StartMinigame(delivery);
    Seconds(10);
    delivery->currentNPC()->GetComponent<Interactable>()->Interact(nullptr);
    EXPECT_FALSE(delivery->deliveryActive());
    // If the clock kept running, the delivery would count as 50 s and pay the consolation; stopped
    // at 10 s it still earns the 0.25 tier.
    Seconds(40);  // the conversation with the customer
    EXPECT_FLOAT_EQ(delivery->timeLeft(), 50);

    Reach();
    EXPECT_THAT(raised, ElementsAre("25 loot"));
}

TEST_F(DeliveryTest, CancellingTakesTheWaypointCustomerAndPeacefulModeAway) {
    Minigames::StartMinigame(delivery);
    const Waypoint* waypoint = delivery->waypoint();
    engine::Ref<engine::GameObject> npc = delivery->currentNPC();
    Minigames::CancelCurrentMinigame();
    // The customer is destroyed at the end of a frame, so the reference empties only after this
    // step.
    StepFrames(1);
    EXPECT_FALSE(PeacefulMode::enabled());
    EXPECT_FALSE(Waypoints::Contains(waypoint));
    EXPECT_FALSE(npc);
}

// Reach is not called, so nothing has been cleared yet when the minigame completes and its end has
// to do it.
TEST_F(DeliveryTest, CompletingBeforeTheHandOverStillTakesTheWaypointAndPeacefulModeAway) {
    Minigames::StartMinigame(delivery);
    const Waypoint* waypoint = delivery->waypoint();
    Minigames::CompleteCurrentMinigame();
    EXPECT_FALSE(PeacefulMode::enabled());
    EXPECT_FALSE(Waypoints::Contains(waypoint));
}

TEST_F(DeliveryTest, CompletingAfterTheHandOverRemovesTheCustomerAndLeavesPeacefulModeAsSet) {
    Minigames::StartMinigame(delivery);
    engine::Ref<engine::GameObject> npc = delivery->currentNPC();
    Reach();
    // The hand-over has already switched the mode off once. Completing must not do so again, or it
    // would undo a setting that is no longer the delivery's own.
    PeacefulMode::Enable();  // switched on again by the designers meanwhile
    Minigames::CompleteCurrentMinigame();
    StepFrames(1);
    EXPECT_FALSE(npc);
    EXPECT_TRUE(PeacefulMode::enabled());
}

TEST_F(DeliveryTest, ADeliveryWithoutRoutesIsLoggedAndMakesNothing) {
    delivery->_routes.clear();
    Minigames::StartMinigame(delivery);
    Seconds(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no routes"));
    EXPECT_EQ(delivery->currentNPC(), nullptr);
    EXPECT_THAT(Waypoints::waypoints(), IsEmpty());
}

TEST_F(DeliveryTest, TheMeterShowsTheTimeLeftOnlyWhileADeliveryRuns) {
    engine::GameObject* meterObject = engine::GameObject::Create("Meter");
    engine::GameObject* shown = engine::GameObject::Create("MeterPanel");
    // The panel is a child of the meter's object, so hiding it leaves the object that carries the
    // meter active and able to show it again.
    shown->transform().SetParent(&meterObject->transform(), false);
    auto* meter = meterObject->AddComponent<HUD_PizzaMeter>();
    auto* slider = shown->AddComponent<engine::Slider>();
    meter->SetSlider(slider);
    meter->SetParentObject(shown);
    StepFrames(1);
    EXPECT_FALSE(shown->activeSelf());

    Minigames::StartMinigame(delivery);
    Seconds(30);
    EXPECT_TRUE(shown->activeSelf());
    // Half of the 60 s are left. One frame of 0.25 s moves the slider by only 0.25 / 60, well
    // inside the tolerance.
    EXPECT_NEAR(slider->value(), 0.5f, 1.0f / 60);  // the meter reads before or after the clock's frame

    // Another minigame takes the delivery's place as the current one. The meter has to hide
    // although a minigame is running, because that one is not a delivery.
    Minigames::StartMinigame(engine::GameObject::Create("Race")->AddComponent<Minigame>());
    StepFrames(1);
    EXPECT_FALSE(shown->activeSelf());
}

}  // namespace
}  // namespace activities_test
