/*
 * Checks who may use an interactable and what each use sets off. CanInteract combines a base rule,
 * which shuts people out during a minigame, with a lead-player rule that some types add.
 * TryInteract acts only when use is allowed: it raises the interact event and then lets the type
 * do its own work, such as changing a custom value or sending triggers. The tests watch that work
 * through listeners that write into the fixture or a recorder.
 */
#include "story/interaction/interactable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/asset_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_player.h"
#include "story/activities/minigames.h"
#include "story/interaction/interactable_custom_value.h"
#include "story/interaction/interactable_game_event.h"
#include "story/interaction/interactable_game_events.h"
#include "story/interaction/interactable_multiple_game_events.h"
#include "story/interaction/interactable_player_based.h"
#include "support/event_recorder.h"
#include "support/game_event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using ::testing::ElementsAre;
using veyran::testing::PrintTo;

class InteractableTest : public veyran::testing::RuntimeTest {
protected:
    // Member initialisers run before this body, so the three actors declared at the bottom exist
    // before the GlobalReferences asset does. MakeActor therefore cannot count on that asset.
    InteractableTest() { engine::Assets::Create<GlobalReferences>("GlobalReferences"); }

    Actor* MakeActor(const std::string& name, bool player) {
        engine::GameObject* object = engine::GameObject::Create(name);
        engine::CreationBatch batch(world());
        auto* actor = object->AddComponent<Actor>();
        if (player) actor->SetActorBehaviours({object->AddComponent<Actor_Player>()});
        return actor;
    }

    // A trigger whose sends are recorded: the "playerIndex" each carried, or -1 without one.
    GameEventTrigger RecordedTrigger(const std::string& name) {
        GameEventTrigger trigger(engine::Assets::Create<GameEventData>(name));
        // The listener appends in the order of the sends, and triggers made by separate calls
        // share the one list, so their relative order can be checked.
        GameEventManager::AddListener(trigger.gameEventData.Get(), [this](const GameEventInfo& payload) {
            sends.push_back(payload.HasInt("playerIndex") ? payload.GetInt("playerIndex") : -1);
        });
        return trigger;
    }

public:  // the table cases build their interactables through it
    template <class T>
    T* MakeInteractable() {
        return engine::GameObject::Create("Switch")->AddComponent<T>();
    }

protected:
    // The running minigame is reached through Minigames and not through an interactable, so
    // interactables made before this call are affected too.
    void StartMinigame() {
        Minigames::StartMinigame(engine::GameObject::Create("Game")->AddComponent<Minigame>());
    }

    // Made before second, which gives this actor player index 0 and the next one 1; the
    // player-based test depends on these numbers.
    Actor* lead = MakeActor("Jory", true);
    Actor* second = MakeActor("Dax", true);
    Actor* citizen = MakeActor("Citizen", false);
    std::vector<int> sends;
};

// ---- who may use it --------------------------------------------------------------------------------

struct RuleCase {
    std::string name;
    // Sets the flag while the concrete type is still known, then hands back a base pointer. The
    // test body needs only CanInteract and so serves every type in the table.
    std::function<Interactable*(InteractableTest&, bool allowSecondPlayer)> make;
};

class LeadPlayerRuleTest : public InteractableTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(LeadPlayerRuleTest, ServesTheSecondPlayerOnlyWhenAllowed) {
    Interactable* leadOnly = GetParam().make(*this, false);
    Interactable* shared = GetParam().make(*this, true);
    EXPECT_TRUE(leadOnly->CanInteract(lead));
    EXPECT_FALSE(leadOnly->CanInteract(second));
    EXPECT_TRUE(leadOnly->CanInteract(citizen));  // not a player: the rule does not apply
    EXPECT_TRUE(shared->CanInteract(second));

    StartMinigame();  // the base rule still holds after the lead-player rule
    EXPECT_FALSE(leadOnly->CanInteract(lead));
    // Allowing the second player lifts only the lead-player rule, and the minigame still shuts him
    // out.
    EXPECT_FALSE(shared->CanInteract(second));
}

INSTANTIATE_TEST_SUITE_P(
    Members, LeadPlayerRuleTest,
    ::testing::Values(RuleCase{"CustomValue",
                               [](InteractableTest& t, bool allow) {
                                   auto* i = t.MakeInteractable<Interactable_CustomValue>();
                                   i->SetAllowSecondPlayer(allow);
                                   return i;
                               }},
                      RuleCase{"GameEvent",
                               [](InteractableTest& t, bool allow) {
                                   auto* i = t.MakeInteractable<Interactable_GameEvent>();
                                   i->SetAllowSecondPlayer(allow);
                                   return i;
                               }},
                      RuleCase{"GameEvents",
                               [](InteractableTest& t, bool allow) {
                                   auto* i = t.MakeInteractable<Interactable_GameEvents>();
                                   i->SetAllowSecondPlayer(allow);
                                   return i;
                               }},
                      RuleCase{"MultipleGameEvents",
                               [](InteractableTest& t, bool allow) {
                                   auto* i = t.MakeInteractable<Interactable_MultipleGameEvents>();
                                   i->SetAllowSecondPlayer(allow);
                                   return i;
                               }}),
    veyran::testing::CaseName());

TEST_F(InteractableTest, MinigamesShutEveryoneOutUnlessItIsMarkedForThem) {
    auto* plain = MakeInteractable<Interactable>();
    auto* forGames = MakeInteractable<Interactable_PlayerBased>();
    forGames->SetCanInteractInMinigames(true);
    StartMinigame();
    EXPECT_FALSE(plain->CanInteract(lead));
    EXPECT_TRUE(forGames->CanInteract(second));  // no lead-player rule on the player-based member
    Minigames::CancelCurrentMinigame();
    // The same object that refused during the minigame accepts again, so the answer must not be
    // remembered from one call to the next.
    EXPECT_TRUE(plain->CanInteract(lead));
}

// ---- what using it does ----------------------------------------------------------------------------

TEST_F(InteractableTest, TryInteractActsOnlyWhenAllowedAndRaisesTheEventFirst) {
    auto* door = MakeInteractable<Interactable_CustomValue>();
    // Each use adds one to the value, which reads 0 until the first use that is allowed.
    door->SetCustomValueAssignment("Door.Opened++");
    std::vector<int> valueWhenRaised;
    door->interactEvent().AddListener(
        [&](Actor* const&) { valueWhenRaised.push_back(CustomValues::GetCustomValue("Door.Opened")); });
    veyran::testing::EventRecorder used(door->interactEvent());

    door->TryInteract(second);  // refused by the lead-player rule
    EXPECT_EQ(used.count(), 0);
    EXPECT_EQ(CustomValues::GetCustomValue("Door.Opened"), 0);

    door->TryInteract(lead);
    door->TryInteract(lead);
    EXPECT_EQ(used.count(), 2);
    EXPECT_EQ(used.last(), lead);
    // The event sees 0 and the value becomes 1, then it sees 1 and the value becomes 2. If the
    // value changed before the event was raised, the list would read 1, 2.
    EXPECT_THAT(valueWhenRaised, ElementsAre(0, 1));
    EXPECT_EQ(CustomValues::GetCustomValue("Door.Opened"), 2);
}

TEST_F(InteractableTest, TriggerListMembersRunTheirListOnEachUse) {
    auto* lever = MakeInteractable<Interactable_GameEvents>();
    lever->SetGameEventTriggers({RecordedTrigger("LeverPulled")});
    auto* bell = MakeInteractable<Interactable_MultipleGameEvents>();
    bell->SetGameEventsToTrigger({RecordedTrigger("BellRung"), RecordedTrigger("BirdsFlew")});
    lever->TryInteract(lead);
    bell->TryInteract(lead);
    bell->TryInteract(second);  // refused
    // One send from the lever, two from the bell and none from the refused use. The -1s also show
    // that these types put no player index into the payload.
    EXPECT_THAT(sends, ElementsAre(-1, -1, -1));
}

TEST_F(InteractableTest, SingleTriggerMemberSendsItsPayloadAfterTheEventAndItsDelay) {
    auto* gate = MakeInteractable<Interactable_GameEvent>();
    veyran::testing::GameEventRecorder opened("GateOpened");
    // The trigger fires half a second after use. Its payload is filled in before the gate gets it,
    // so it does not matter whether the gate keeps its own copy.
    GameEventTrigger trigger = opened.Send(0.5f);
    trigger.ints.push_back({"Count", 3});
    trigger.objects.push_back({"PositionObject", gate});
    gate->SetGameEventTrigger(trigger);
    // This test never reaches a count of 99, so a listener that did not run fails the check for 0
    // instead of passing it.
    size_t sendsWhenRaised = 99;
    gate->interactEvent().AddListener([&](Actor* const&) { sendsWhenRaised = opened.count(); });

    gate->TryInteract(second);  // the lead player's alone
    gate->TryInteract(lead);
    EXPECT_EQ(sendsWhenRaised, 0u);
    // 0.4 s falls short of the 0.5 s delay, and the further 0.2 s brings the total to 0.6 s, past
    // it.
    StepSeconds(0.4f);
    EXPECT_TRUE(opened.empty());
    StepSeconds(0.2f);
    ASSERT_EQ(opened.count(), 1u);
    EXPECT_EQ(opened.last().GetInt("Count"), 3);
    EXPECT_EQ(opened.last().GetObject("PositionObject"), gate);

    gate->SetAllowSecondPlayer(true);
    gate->TryInteract(second);
    StepSeconds(0.6f);
    EXPECT_EQ(opened.count(), 2u);
}

TEST_F(InteractableTest, PlayerBasedTagsEveryTriggerWithWhoUsedItEachTime) {
    auto* bucket = MakeInteractable<Interactable_PlayerBased>();
    GameEventTrigger tagged = RecordedTrigger("Tagged");
    tagged.ints.push_back({"playerIndex", 7});  // authored: replaced, never doubled
    tagged.ints.push_back({"Count", 3});
    bucket->SetGameEventsToTrigger({RecordedTrigger("Untagged"), tagged});

    bucket->TryInteract(lead);
    bucket->TryInteract(second);
    bucket->TryInteract(lead);
    // Two triggers for each of three uses, so the numbers come in pairs. The third use, by the
    // lead again, checks that the index left by the previous user is overwritten.
    EXPECT_THAT(sends, ElementsAre(0, 0, 1, 1, 0, 0));
    // Each stored trigger must still hold exactly one playerIndex. Appending on every use would
    // leave three in the first trigger and four in the second.
    for (const GameEventTrigger& trigger : bucket->gameEventsToTrigger())
        EXPECT_EQ(std::count_if(trigger.ints.begin(), trigger.ints.end(),
                                [](const auto& pair) { return pair.id == "playerIndex"; }),
                  1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(InteractableTest, ThePromptPointsAtTheOffsetInTheObjectsSpace) {
    auto* sign = MakeInteractable<Interactable>();
    sign->transform().SetPosition({10, 0, 5});
    sign->transform().SetLocalScale({2, 2, 2});
    sign->SetUIOffset({0, 1, 0.5f});
    // The scale applies to the offset before the position is added: 10 + 2 * 0, 0 + 2 * 1 and 5 +
    // 2 * 0.5. These values are exact in floating point, so the check needs no tolerance.
    EXPECT_EQ(sign->UIPosition(), engine::Vector3(10, 2, 6));
}

}  // namespace
