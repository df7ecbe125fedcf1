/*
 * Checks the timed stat boosts: using a consumable starts a countdown for one stat, adds points to
 * the derived stat while it runs, and blocks further items of that stat from being usable. The
 * base fixture builds the items, game time and a player, then advances frames in fixed steps so
 * that timers can be compared exactly. Derived fixtures add one table of boosts, one table of
 * conditions that hold the countdown, and a HUD widget that draws the remaining time. Timers,
 * strengths and lengths are static state of Consumables, which the tests read directly after using
 * an item or stepping frames.
 */
#include "progression/economy/consumables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/flow/game_time.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "progression/application_config_data.h"
#include "progression/economy/hud_consumable_clocks.h"
#include "progression/economy/item_user_consumables.h"
#include "progression/economy/stats.h"
#include "story/conversations/actor_conversation.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using veyran::testing::CaseName;

// The six boost items, game time, the countdown and a lead player who can be put in conversations.
// Frames step a quarter second, so timers land on exact values.
class ConsumablesTest : public veyran::testing::RuntimeTest {
protected:
    // A quarter is exact in binary floating point, so 480 steps take a 120 second timer to exactly
    // 0. A step such as 0.1 would leave rounding errors and break the equality checks.
    static constexpr float kStep = 0.25f;

    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->useItemEvent = engine::Assets::Create<GameEventData>("UseItem");
        globals->powerConsumableItem = engine::Assets::Create<ItemData>("Power");
        globals->healthConsumableItem = engine::Assets::Create<ItemData>("Health");
        globals->luckConsumableItem = engine::Assets::Create<ItemData>("Luck");
        globals->xlPowerConsumableItem = engine::Assets::Create<ItemData>("XLPower");
        globals->xlHealthConsumableItem = engine::Assets::Create<ItemData>("XLHealth");
        globals->xlLuckConsumableItem = engine::Assets::Create<ItemData>("XLLuck");
        sword = engine::Assets::Create<ItemData>("Sword");
        GameTime::Initialize();
        Consumables::AddListener();
        MakePlayer();
        StepFrames(1, kStep);
    }
    // Also called by the hold tests to replace a destroyed player, so it overwrites both member
    // pointers. The batch stays open until the method returns, which puts the behaviours in place
    // within its scope.
    void MakePlayer() {
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create("Jory");
        player = object->AddComponent<Actor>();
        conversation = object->AddComponent<Actor_Conversation>();
        player->SetActorBehaviours({object->AddComponent<Actor_Player>(), conversation});
    }
    void Play(float seconds) { StepSeconds(seconds, kStep); }
    // Looks an item up by the asset name given in SetUp, so the names in the test tables must
    // match those exactly.
    ItemData* Item(const char* name) const { return engine::Assets::Find<ItemData>(name); }

    GlobalReferences* globals = nullptr;
    ItemData* sword = nullptr;
    Actor* player = nullptr;
    Actor_Conversation* conversation = nullptr;
};

// ---- Using a boost ------------------------------------------------------------------------------

struct BoostCase {
    const char* name;
    const char* item;
    StatType stat;
    // Full length of the boost in seconds, expected both as the starting timer and as the maximum
    // time.
    float time;
    // Points added to the derived stat while the boost runs; the stored stat value stays as it
    // was.
    int strength;
};

class ConsumablesBoostTest : public ConsumablesTest, public ::testing::WithParamInterface<BoostCase> {
protected:
    // Anything other than Power or Health is read as Luck, here and in the two helpers below, so a
    // further stat would need its own branch.
    static float Timer(StatType stat) {
        return stat == StatType::Power    ? Consumables::powerTimer()
               : stat == StatType::Health ? Consumables::healthTimer()
                                          : Consumables::luckTimer();
    }
    static float MaxTime(StatType stat) {
        return stat == StatType::Power    ? Consumables::powerMaxTime()
               : stat == StatType::Health ? Consumables::healthMaxTime()
                                          : Consumables::luckMaxTime();
    }
    // Reads the stat with its boost included, unlike Stats::GetStatValue, which gives the base
    // value. With a base of 3 and a strength of 4 this is 7.
    static int Derived(StatType stat) {
        return stat == StatType::Power    ? Stats::power()
               : stat == StatType::Health ? Stats::health()
                                          : Stats::luck();
    }
};

TEST_P(ConsumablesBoostTest, StartsItsStatsBoostAloneAndCombatReadsThePoints) {
    const BoostCase& c = GetParam();
    // All three stats start from the same base, so points that land on the wrong stat show up as a
    // value other than 3.
    for (StatType stat : {StatType::Power, StatType::Luck, StatType::Health}) Stats::SetStatValue(stat, 3);
    ItemData* item = Item(c.item);
    veyran::testing::EventRecorder uses(Consumables::useConsumableEvent());
    EXPECT_TRUE(Consumables::IsConsumable(item));
    EXPECT_TRUE(Consumables::CanUseConsumable(item));

    Consumables::UseConsumable(item);
    EXPECT_EQ(uses.count(), 1u);
    EXPECT_EQ(uses.last(), item);
    for (StatType stat : {StatType::Power, StatType::Luck, StatType::Health}) {
        // Only the boosted stat must have a timer with its exact length. The others may rest at 0
        // or below, since an idle timer can stand at -1, and their maximum time is still 0 because
        // nothing has boosted them.
        const bool boosted = stat == c.stat;
        if (boosted)
            EXPECT_EQ(Timer(stat), c.time);
        else
            EXPECT_LE(Timer(stat), 0) << static_cast<int>(stat);
        EXPECT_EQ(MaxTime(stat), boosted ? c.time : 0) << static_cast<int>(stat);
        EXPECT_EQ(Derived(stat), boosted ? 3 + c.strength : 3) << static_cast<int>(stat);
        EXPECT_EQ(Stats::GetStatValue(stat), 3);
    }
    // The boost of this stat blocks both of its items; the other stats' items stay usable.
    for (const char* other : {"Power", "Health", "Luck", "XLPower", "XLHealth", "XLLuck"}) {
        // Drops the "XL" prefix and searches for the rest, so "XLPower" becomes "Power" and
        // matches both "Power" and "XLPower". Both sizes of a stat are therefore expected to be
        // blocked together.
        const bool sameStat = std::string(other).find(std::string(c.item).substr(c.item[0] == 'X' ? 2 : 0)) !=
                              std::string::npos;
        EXPECT_EQ(Consumables::CanUseConsumable(Item(other)), !sameStat) << other;
    }

    // One second before the end, after 119 of 120 seconds or 199 of 200, the full strength still
    // applies. It does not fade with the timer.
    Play(c.time - 1);
    EXPECT_EQ(Derived(c.stat), 3 + c.strength);
    EXPECT_FALSE(Consumables::CanUseConsumable(item));
    Play(1);
    EXPECT_EQ(Derived(c.stat), 3);
    EXPECT_TRUE(Consumables::CanUseConsumable(item));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsumablesBoostTest,
                         ::testing::Values(BoostCase{"Power", "Power", StatType::Power, 120, 4},
                                           BoostCase{"Health", "Health", StatType::Health, 120, 4},
                                           BoostCase{"Luck", "Luck", StatType::Luck, 120, 4},
                                           BoostCase{"XLPower", "XLPower", StatType::Power, 200, 7},
                                           BoostCase{"XLHealth", "XLHealth", StatType::Health, 200, 7},
                                           BoostCase{"XLLuck", "XLLuck", StatType::Luck, 200, 7}),
                         CaseName());

TEST_F(ConsumablesTest, AnItemThatIsNoBoostIsAlwaysUsableAndOnlyAnnounced) {
    veyran::testing::EventRecorder uses(Consumables::useConsumableEvent());
    EXPECT_FALSE(Consumables::IsConsumable(sword));
    EXPECT_FALSE(Consumables::IsConsumable(nullptr));
    // Starts a real boost first, so the sword is used while a timer is running. The timer must
    // still read 120 afterwards, although both uses are announced.
    Consumables::UseConsumable(globals->powerConsumableItem.Get());
    EXPECT_TRUE(Consumables::CanUseConsumable(sword));
    Consumables::UseConsumable(sword);
    EXPECT_EQ(uses.count(), 2u);
    EXPECT_EQ(uses.last(), sword);
    EXPECT_EQ(Consumables::powerTimer(), 120);
}

// After 119.75 seconds, 0.25 remains and the strength is still 4; the next step gives 0 and
// removes it. Five more seconds bring the timer to -1 and no lower, while the maximum time keeps
// the length of the last boost.
TEST_F(ConsumablesTest, TheBoostEndsOnTheFrameItsTimerReachesZeroAndTheTimerRestsAtMinusOne) {
    Consumables::UseConsumable(globals->powerConsumableItem.Get());
    Play(119.75f);
    EXPECT_EQ(Consumables::powerTimer(), 0.25f);
    EXPECT_EQ(Consumables::powerStrength(), 4);
    Play(kStep);
    EXPECT_EQ(Consumables::powerTimer(), 0);
    EXPECT_EQ(Consumables::powerStrength(), 0);
    Play(5);
    EXPECT_EQ(Consumables::powerTimer(), -1);
    EXPECT_EQ(Consumables::powerMaxTime(), 120);
}

// With 20 seconds left, the larger item sets the timer to 200 rather than adding up to 220.
// UseConsumable does not itself refuse an item whose stat is busy; callers that want that ask
// CanUseConsumable first.
TEST_F(ConsumablesTest, AnXLBoostReplacesTheRunningBoostOfItsStat) {
    Consumables::UseConsumable(globals->luckConsumableItem.Get());
    Play(100);
    Consumables::UseConsumable(globals->xlLuckConsumableItem.Get());
    EXPECT_EQ(Consumables::luckTimer(), 200);
    EXPECT_EQ(Consumables::luckStrength(), 7);
}

// ---- When the countdown stands still ------------------------------------------------------------

enum class Hold { GameTimeFrozen, GameplayStoppingConversation, NoPlayer };

struct HoldCase {
    const char* name;
    Hold hold;
};

// Runs one test body against each way of stopping the countdown. Begin and End must stay paired by
// case, since End undoes exactly what Begin set up.
class ConsumablesHoldTest : public ConsumablesTest, public ::testing::WithParamInterface<HoldCase> {
protected:
    void Begin() {
        switch (GetParam().hold) {
            case Hold::GameTimeFrozen:
                freeze = std::make_unique<GameTimeFreeze>("Popup");
                GameTime::AddTimeFreeze(*freeze);
                break;
            case Hold::GameplayStoppingConversation:
                veyran::testing::StartConversation(*conversation);
                break;
            case Hold::NoPlayer:
                // Leaves the player and conversation members pointing at a destroyed object until
                // End builds a new player, so the test body must not use them in between.
                engine::Destroy(&player->gameObject());
                break;
        }
    }
    void End() {
        switch (GetParam().hold) {
            case Hold::GameTimeFrozen:
                // Destroying the freeze object is what lets game time run again; there is no
                // separate call to remove it.
                freeze.reset();
                break;
            case Hold::GameplayStoppingConversation:
                veyran::testing::StopConversation(*conversation);
                break;
            case Hold::NoPlayer:
                MakePlayer();
                break;
        }
    }
    // Owned by the fixture because the freeze has to last beyond Begin, through the whole held
    // stretch.
    std::unique_ptr<GameTimeFreeze> freeze;
};

TEST_P(ConsumablesHoldTest, TheTimersStandStillWhileHeldAndRunOnAfterwards) {
    Consumables::UseConsumable(globals->powerConsumableItem.Get());
    Consumables::UseConsumable(globals->xlHealthConsumableItem.Get());
    Play(10);
    Begin();
    Play(kStep);  // a hold that begins between frames may let that frame's step through
    const float power = Consumables::powerTimer();
    const float health = Consumables::healthTimer();
    // Longer than either boost has left, about 110 and 190 seconds, so a countdown that kept
    // running would have ended both.
    Play(300);
    EXPECT_EQ(Consumables::powerTimer(), power);
    EXPECT_EQ(Consumables::healthTimer(), health);
    EXPECT_EQ(Consumables::powerStrength(), 4);
    EXPECT_EQ(Consumables::healthStrength(), 7);

    End();
    // Long enough to finish the power boost with a second to spare, while health, which had 80
    // seconds more, still has about 79 left. This shows that both timers resume from where they
    // stopped.
    Play(power + 1);
    EXPECT_EQ(Consumables::powerStrength(), 0);
    EXPECT_EQ(Consumables::healthStrength(), 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsumablesHoldTest,
                         ::testing::Values(HoldCase{"GameTimeFrozen", Hold::GameTimeFrozen},
                                           HoldCase{"GameplayStoppingConversation",
                                                    Hold::GameplayStoppingConversation},
                                           HoldCase{"NoPlayer", Hold::NoPlayer}),
                         CaseName());

// The counterpart to the hold tests: a quip also puts the player in a conversation, but 20 seconds
// of play still take 20 seconds off the timer.
TEST_F(ConsumablesTest, AConversationThatDoesNotStopGameplayLetsTheTimersRun) {
    Consumables::UseConsumable(globals->powerConsumableItem.Get());
    veyran::testing::StartConversation(*conversation, Conversation::ConversationType::MissionQuip);
    const float before = Consumables::powerTimer();  // the quip joins its actors a frame late
    Play(20);
    EXPECT_NEAR(Consumables::powerTimer(), before - 20, 1e-3f);
}

// No frame is stepped after the event, so the boosts must end within the call itself. The timers
// read 0 here, not the -1 they reach by counting down, and the item is usable again at once.
TEST_F(ConsumablesTest, TheReturnToTheMenuEndsEveryBoostAndKeepsTheLengths) {
    Consumables::UseConsumable(globals->powerConsumableItem.Get());
    Consumables::UseConsumable(globals->xlLuckConsumableItem.Get());
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_EQ(Consumables::powerTimer(), 0);
    EXPECT_EQ(Consumables::luckTimer(), 0);
    EXPECT_EQ(Consumables::powerStrength(), 0);
    EXPECT_EQ(Consumables::luckStrength(), 0);
    EXPECT_EQ(Consumables::luckMaxTime(), 200);
    EXPECT_TRUE(Consumables::CanUseConsumable(globals->xlLuckConsumableItem.Get()));
}

TEST_F(ConsumablesTest, TheBoostItemUserStartsABoostOnlyWhenItsStatIsFree) {
    auto* user = engine::GameObject::Create("Boosts")->AddComponent<ItemUser_Consumables>();
    user->SetSupportedItems({globals->powerConsumableItem, globals->xlPowerConsumableItem});
    StepFrames(1, kStep);
    veyran::testing::EventRecorder uses(Consumables::useConsumableEvent());
    // Sends the item through the shared use event, so the component's own filtering decides
    // whether a boost starts, instead of the test calling Consumables directly.
    auto use = [this](ItemData* item) {
        GameEventInfo payload;
        payload.PutObject("Item", item);
        GameEventManager::Invoke(globals->useItemEvent.Get(), payload);
    };
    use(globals->powerConsumableItem.Get());
    Play(50);
    use(globals->xlPowerConsumableItem.Get());  // refused: power still runs
    use(globals->luckConsumableItem.Get());     // not this user's item
    EXPECT_EQ(uses.count(), 1u);
    // 120 less the 50 seconds played. Had the larger item been accepted, the timer would read 200.
    EXPECT_EQ(Consumables::powerTimer(), 70);
    EXPECT_EQ(Consumables::luckStrength(), 0);
}

// ---- The clocks ---------------------------------------------------------------------------------

class HUDConsumableClocksTest : public ConsumablesTest {
protected:
    void SetUp() override {
        ConsumablesTest::SetUp();
        engine::GameObject* root = engine::GameObject::Create("HUD");
        root->AddComponent<engine::RectTransform>();
        HUD* hud = root->AddComponent<HUD>();
        // The clocks hide according to this actor's conversation, so the HUD has to know the
        // player before the widget is tested.
        hud->SetCurrentActor(player);
        engine::GameObject* widget = Child(root, "Clocks");
        clocks = widget->AddComponent<HUD_ConsumableClocks>();
        shown = Child(widget, "Shown");
        // The widget switches this child off rather than its own object, so hiding the clocks
        // leaves the widget itself active.
        clocks->SetParentObject(shown);
        for (int i = 0; i < 3; ++i) {
            clockObjects[i] = Child(shown, kNames[i]);
            images[i] = clockObjects[i]->AddComponent<engine::Image>();
        }
        clocks->SetPowerClock(clockObjects[0], images[0]);
        clocks->SetLuckClock(clockObjects[1], images[1]);
        clocks->SetHealthClock(clockObjects[2], images[2]);
        StepFrames(1, kStep);
    }
    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform().SetParent(&parent->transform(), false);
        return child;
    }

    // Fixes the index order for the object and image arrays: 0 is Power, 1 is Luck and 2 is
    // Health. The setter calls and the expectations rely on it.
    static constexpr const char* kNames[3] = {"Power", "Luck", "Health"};
    HUD_ConsumableClocks* clocks = nullptr;
    engine::GameObject* shown = nullptr;
    engine::GameObject* clockObjects[3] = {};
    engine::Image* images[3] = {};
};

TEST_F(HUDConsumableClocksTest, ShowsAClockPerRunningBoostFilledByTheShareOfTimeLeft) {
    for (engine::GameObject* clock : clockObjects) EXPECT_FALSE(clock->activeSelf());
    Consumables::UseConsumable(globals->xlLuckConsumableItem.Get());
    Play(50);
    EXPECT_FALSE(clockObjects[0]->activeSelf());
    EXPECT_TRUE(clockObjects[1]->activeSelf());
    EXPECT_FALSE(clockObjects[2]->activeSelf());
    // 150 of 200 seconds remain, a fill of 0.75. One step changes the fill by only 0.00125, so the
    // tolerance absorbs a widget that draws a frame behind the countdown.
    EXPECT_NEAR(images[1]->fillAmount(), 150.0f / 200.0f, 0.005f);

    Play(150 + kStep);  // the widget may draw before the countdown runs in a frame
    EXPECT_FALSE(clockObjects[1]->activeSelf());
}

// Two different objects are watched: the common parent, which a conversation that stops gameplay
// hides, and the power clock, which goes when its boost ends. The quip replaces the first
// conversation, so the parent returns with the clock still on, because the boost has time left.
TEST_F(HUDConsumableClocksTest, HidesWhileTheActorsConversationStopsGameplayAndAfterTheReturnToTheMenu) {
    Consumables::UseConsumable(globals->powerConsumableItem.Get());
    Play(1);
    EXPECT_TRUE(shown->activeSelf());
    veyran::testing::StartConversation(*conversation);
    Play(1);
    EXPECT_FALSE(shown->activeSelf());
    veyran::testing::StartConversation(*conversation, Conversation::ConversationType::MissionQuip);
    Play(1);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_TRUE(clockObjects[0]->activeSelf());

    Quitting::quitToMenuEvent().Invoke();
    // The event ends the boost at once, but the clock object changes only when the widget next
    // updates, so frames have to pass before looking.
    Play(1);
    EXPECT_FALSE(clockObjects[0]->activeSelf());
}

}  // namespace
