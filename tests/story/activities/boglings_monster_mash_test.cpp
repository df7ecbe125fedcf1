// The Boglings' cooking game: a bucket carried by the strong form takes ingredients at the
// stations, is poured into the pot, and the fire under the pot cooks the recipe into a reward; the
// third distinct recipe wins, and the closing conversation's answer ends the game or lets it go on.

#include "story/activities/boglings_monster_mash.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "forms/abilities/lift_world.h"
#include "forms/ability_objects/flammable.h"
#include "forms/ability_objects/heavy_pick_up.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/economy/coin_explosion.h"
#include "story/activities/boglings_mm_bucket.h"
#include "story/conversations/conversation.h"
#include "story/interaction/interactable_boglings_mm.h"
#include "story/interaction/interactable_player_based.h"
#include "support/game_event_recorder.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventTrigger;
using engine::LogLevel;
using veyran::testing::GameEventRecorder;

constexpr int kColours = 3;
constexpr float kDestroyDelay = 2;

// Jory the lifter at the origin facing +z; the game's bucket appears where he can lift it, one
// station per ingredient, a pouring station, and the fire under the pot off to the side. The
// rewards: a burst of three coins, a plain object and a burst that makes no coin.
class CookingTest : public lift_test::LiftWorld {
protected:
    CookingTest() {
        MakeFloor();
        jory = MakeLifter();
    }

    BoglingsMonsterMash* Game(const std::function<void(BoglingsMonsterMash&)>& change = {}) {
        engine::GameObject* root = engine::GameObject::Create("Cooking");
        spawn = engine::GameObject::Create("Bucket spawn");
        spawn->transform().SetPosition({0, kRockSize / 2, 1});
        std::vector<engine::Ref<engine::GameObject>> stationObjects;
        for (int colour = 0; colour < kColours; ++colour) {
            auto* station = engine::GameObject::Create("Station")->AddComponent<Interactable_BoglingsMM>();
            GameEventTrigger add(mix);
            add.ints = {{"playerIndex", 0}, {"colorIndex", colour}};
            station->SetP1Trigger(add);
            stations.push_back(station);
            stationObjects.emplace_back(&station->gameObject());
        }
        pour = engine::GameObject::Create("Pour")->AddComponent<Interactable_PlayerBased>();
        pour->SetGameEventsToTrigger({GameEventTrigger(pourEvent)});
        fire = engine::GameObject::Create("Fire")->AddComponent<Flammable>();
        fire->transform().SetPosition({6, 0, 6});
        fire->SetBurnTime(0.2f);
        fire->SetResetOnBurn(true);
        bogling = engine::GameObject::Create("Bogling");
        bogling->SetActive(false);

        game = root->AddComponent<BoglingsMonsterMash>();
        game->SetBucketPrefab(BucketTemplate());
        game->SetBucketSpawn(&spawn->transform());
        game->SetMixEvent(mix);
        game->SetPourEvent(pourEvent);
        game->SetContinueEvent(continueEvent);
        game->SetFlammableObject(fire);
        game->SetMixInteractables(stationObjects);
        game->SetPourInteractable(&pour->gameObject());
        game->SetBoglingInteractable(bogling);
        game->SetBoglingDialogue(Talk("Closing talk", closingTalks));
        game->SetBoglingReactions(Talk("Reactions", reactionTalks));
        game->SetEventsOnInitialize({started.Send()});
        game->SetEventsOnWin({won.Send()});
        game->SetColors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
        game->SetSpawnables({Reward("Coins", 3, rewardsMade[0]), Reward("Plain", -1, rewardsMade[1]),
                             Reward("No coins", 0, rewardsMade[2])});
        game->SetSpawnDestroyDelay(kDestroyDelay);
        if (change) change(*game);
        StepFrames(2);
        return game;
    }

    engine::Prefab* BucketTemplate() {
        return engine::Assets::Create<engine::Prefab>("Bucket", [](engine::GameObject& root) {
            root.SetLayer(Layer("Ground"));
            root.AddComponent<engine::BoxCollider>()->SetSize({kRockSize, kRockSize, kRockSize});
            root.AddComponent<engine::Rigidbody>()->SetMass(20);
            auto* pickup = root.AddComponent<HeavyPickUp>();
            pickup->SetPivotOffset(kPivot);
            root.AddComponent<BoglingsMM_Bucket>()->SetPickup(pickup);
        });
    }
    // A conversation template with nothing to say; `made` counts its instances.
    static engine::Prefab* Talk(const std::string& name, int& made) {
        return engine::Assets::Create<engine::Prefab>(name, [&made](engine::GameObject& root) {
            root.AddComponent<Conversation>();
            ++made;
        });
    }
    // A reward; with `coins` of 0 or more a burst of that many coins, below 0 no burst at all.
    engine::Prefab* Reward(const std::string& name, int coins, int& made) {
        engine::Prefab* coin = engine::Assets::Create<engine::Prefab>(
            name + " coin", [](engine::GameObject& root) { root.AddComponent<engine::Rigidbody>(); });
        return engine::Assets::Create<engine::Prefab>(name, [coins, coin, &made](engine::GameObject& root) {
            ++made;
            if (coins < 0) return;
            auto* burst = root.AddComponent<CoinExplosion>();
            burst->SetCoinPrefab(coin);
            burst->SetNumCoins(coins);
        });
    }

    BoglingsMM_Bucket* Bucket() const { return game->bucket(0); }
    void LiftBucket() {
        ASSERT_NE(Bucket(), nullptr);
        StepFrames(5);
        Press(jory);
        StepSeconds(0.5f);
        ASSERT_TRUE(Bucket()->IsHeld());
    }
    void Add(int colour) {
        stations[static_cast<size_t>(colour)]->TryInteract(jory.actor());
        StepFrames(1);
    }
    void Pour() {
        pour->TryInteract(jory.actor());
        StepFrames(1);
    }
    // The player's fire stream reaches it once it is there and not still burning from before.
    void Light() {
        for (int frame = 0; frame < 120 && fire->flammableState() != FlammableState::Normal; ++frame)
            StepFrames(1);
        ASSERT_TRUE(fire->gameObject().activeSelf()) << "the fire is offered";
        fire->SetOnFire();
    }
    // Lifts the offered bucket, fills it, pours and lights the fire; the pot then cooks.
    void Cook(const std::vector<int>& ingredients) {
        LiftBucket();
        for (int colour : ingredients) Add(colour);
        Pour();
        StepSeconds(1.5f);  // the thrown bucket lands and breaks
        Light();
        StepFrames(1);
    }
    // The answer the closing conversation gives.
    void Answer(bool carryOn) {
        GameEventTrigger answer(continueEvent);
        answer.bools = {{"Continue", carryOn}};
        answer.Trigger(false);
        StepFrames(1);
    }
    static int Quip() { return CustomValues::GetCustomValue(BoglingsMonsterMash::kQuipValue); }
    static int State() { return CustomValues::GetCustomValue(BoglingsMonsterMash::kGameValue); }

    lift_test::Lifter jory;
    BoglingsMonsterMash* game = nullptr;
    engine::GameObject* spawn = nullptr;
    engine::GameObject* bogling = nullptr;
    std::vector<Interactable_BoglingsMM*> stations;
    Interactable_PlayerBased* pour = nullptr;
    Flammable* fire = nullptr;
    GameEventData* mix = engine::Assets::Create<GameEventData>("Mix");
    GameEventData* pourEvent = engine::Assets::Create<GameEventData>("Pour");
    GameEventData* continueEvent = engine::Assets::Create<GameEventData>("Continue");
    GameEventRecorder started{"CookingStarted"};
    GameEventRecorder won{"CookingWon"};
    int closingTalks = 0, reactionTalks = 0;
    int rewardsMade[3] = {0, 0, 0};
};

TEST(RecipeText, IsTheIngredientsSortedWithoutSeparator) {
    EXPECT_EQ(BoglingsMonsterMash::RecipeText({2, 0, 1}), "012");
    EXPECT_EQ(BoglingsMonsterMash::RecipeText({1, 0, 0}), "001");
    EXPECT_EQ(BoglingsMonsterMash::RecipeText({}), "");
}

// The game offers a bucket, opens the stations only while it is carried, holds at most three
// ingredients and never three of a kind; a single-kind pour is only commented on (the bucket stays
// in hand and the recipe is recorded), a mixed one throws the bucket and offers the fire.
TEST_F(CookingTest, TheBucketTakesThreeIngredientsNeverThreeOfAKindAndAMixedPourOffersTheFire) {
    Game();
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(BoglingsMonsterMash::monsterMashActive());
    ASSERT_NE(Bucket(), nullptr);
    EXPECT_FALSE(stations[0]->gameObject().activeSelf()) << "closed until the bucket is carried";
    EXPECT_FALSE(fire->gameObject().activeSelf());

    LiftBucket();
    StepFrames(1);
    EXPECT_TRUE(stations[0]->gameObject().activeSelf());
    EXPECT_FALSE(Bucket()->GetComponent<engine::BoxCollider>()->enabled()) << "carried";
    Add(0);
    Add(0);
    Add(0);
    EXPECT_EQ(Bucket()->mixture, (std::vector<int>{0, 0})) << "no third of a kind";
    EXPECT_TRUE(pour->gameObject().activeSelf());

    Pour();
    EXPECT_EQ(Quip(), BoglingsMonsterMash::kQuipSingleKind);
    EXPECT_EQ(game->currentMixture(), "00");
    EXPECT_TRUE(Bucket()->IsHeld()) << "a single kind is not thrown";
    EXPECT_TRUE(fire->gameObject().activeSelf()) << "the recorded recipe can still be cooked";

    Add(1);
    EXPECT_EQ(Bucket()->mixture, (std::vector<int>{0, 0, 1}));
    Add(2);
    EXPECT_EQ(Bucket()->mixture.size(), 3u) << "full";
    pour->TryInteract(jory.actor());
    EXPECT_FALSE(pour->gameObject().activeSelf()) << "closed by the pour";
    StepFrames(1);
    EXPECT_EQ(Quip(), BoglingsMonsterMash::kQuipPoured);
    EXPECT_EQ(game->currentMixture(), "001");
    EXPECT_TRUE(jory.lift->throwing() || !jory.lift->holding()) << "the bucket is thrown";
    StepSeconds(1.5f);
    EXPECT_EQ(Bucket(), nullptr) << "broken where it landed; no new one while the pot is full";
    EXPECT_FALSE(pour->gameObject().activeSelf()) << "nothing left to pour";
    EXPECT_TRUE(fire->gameObject().activeSelf());
}

// Three coins appear, are held still for a second and a half, are let go, and go after the
// destroy delay; the pot is empty again and a new bucket is offered.
TEST_F(CookingTest, ALitRecipeGivesItsRewardHoldsTheCoinsThenEmptiesThePot) {
    Game();
    Cook({0, 1});
    EXPECT_FALSE(fire->gameObject().activeSelf());
    const int quip = Quip();
    EXPECT_GE(quip, BoglingsMonsterMash::kQuipCookedFirst);
    EXPECT_LE(quip, BoglingsMonsterMash::kQuipCookedLast);
    StepSeconds(0.8f);
    ASSERT_EQ(rewardsMade[0], 1);
    std::vector<CoinExplosion*> bursts;
    game->gameObject().GetComponentsInChildren(bursts);
    ASSERT_EQ(bursts.size(), 1u);
    const std::vector<engine::Ref<engine::GameObject>> coins = *bursts[0]->coins();
    ASSERT_EQ(coins.size(), 3u);
    StepFrames(2);
    for (const auto& coin : coins) EXPECT_TRUE(coin->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(game->currentMixture(), "01") << "cooking";

    StepSeconds(1.6f);
    for (const auto& coin : coins) EXPECT_FALSE(coin->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(game->currentMixture(), "");
    StepFrames(1);
    EXPECT_NE(Bucket(), nullptr) << "a new bucket for the next recipe";
    StepSeconds(kDestroyDelay + 0.1f);
    for (const auto& coin : coins) EXPECT_FALSE(coin.Get());
}

struct EmptyRewardCase {
    std::string name;
    std::vector<int> recipe;
    int reward;  // the counter of the one reward template
};

class CookingEmptyRewardTest : public CookingTest, public ::testing::WithParamInterface<EmptyRewardCase> {};

// A reward without a coin burst, or a burst that makes no coin, empties the pot at once rather than
// leaving it full for ever.
TEST_P(CookingEmptyRewardTest, EmptiesThePotAndOffersANewBucket) {
    const int reward = GetParam().reward;
    Game([this, reward](BoglingsMonsterMash& g) {
        g.SetSpawnables({Reward("Only", reward == 1 ? -1 : 0, rewardsMade[reward])});
    });
    Cook(GetParam().recipe);
    StepSeconds(0.8f);
    EXPECT_EQ(rewardsMade[reward], 1);
    StepFrames(3);
    EXPECT_EQ(game->currentMixture(), "");
    EXPECT_NE(Bucket(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Rewards, CookingEmptyRewardTest,
                         ::testing::Values(EmptyRewardCase{"NoBurst", {1, 2}, 1},
                                           EmptyRewardCase{"BurstWithoutCoins", {0, 2}, 2}),
                         [](const auto& info) { return info.param.name; });

// A recipe cooked again gives the same reward; the third distinct one wins (once), the closing
// conversation's "Continue" lets the game go on, and later recipes all give rewards, a fourth new
// one the last reward there is.
TEST_F(CookingTest, TheThirdDistinctRecipeWinsOnceAndContinuingKeepsCooking) {
    Game();
    Cook({0, 1});
    StepSeconds(2.5f);
    Cook({1, 0});
    StepSeconds(2.5f);
    EXPECT_EQ(rewardsMade[0], 2) << "the same recipe, the same reward";
    Cook({1, 2});
    StepSeconds(1);
    EXPECT_EQ(rewardsMade[1], 1);
    EXPECT_EQ(closingTalks, 0);

    Cook({0, 2});
    EXPECT_EQ(State(), 2);
    StepSeconds(0.8f);
    EXPECT_EQ(closingTalks, 1);
    EXPECT_TRUE(game->missionComplete());
    EXPECT_EQ(rewardsMade[2], 0) << "the win instead of a reward";
    EXPECT_EQ(game->mixturesUsed(), (std::vector<std::string>{"01", "12", "02"}));

    Answer(true);
    EXPECT_EQ(Quip(), BoglingsMonsterMash::kQuipAfterWin);
    EXPECT_TRUE(bogling->activeSelf());
    EXPECT_EQ(won.count(), 0);

    StepFrames(1);
    Cook({0, 1, 2});
    StepSeconds(0.8f);
    EXPECT_EQ(rewardsMade[2], 1) << "the fourth new recipe: the last reward";
    EXPECT_EQ(closingTalks, 1) << "no second win";
    StepSeconds(2.5f);
    Cook({0, 2});
    StepSeconds(1);
    EXPECT_EQ(closingTalks, 1);
    EXPECT_EQ(rewardsMade[2], 2);
}

// Without "Continue" the closing answer runs the win triggers; the game's end leaves a won game's
// value at 2.
TEST_F(CookingTest, AnsweringWithoutContinueRunsTheWinTriggers) {
    Game();
    for (const std::vector<int>& recipe : {std::vector<int>{0, 1}, {1, 2}}) {
        Cook(recipe);
        StepSeconds(2.5f);
    }
    Cook({0, 2});
    StepSeconds(0.8f);
    Answer(false);
    EXPECT_EQ(won.count(), 1);
    EXPECT_FALSE(bogling->activeSelf());
    engine::Destroy(&game->gameObject());
    StepFrames(1);
    EXPECT_EQ(State(), 2);
    EXPECT_FALSE(BoglingsMonsterMash::monsterMashActive());
}

// The game's end puts an unwon game's value back and gives two-player mode back when it was on.
TEST_F(CookingTest, EndingTheGameRestoresWhatItTookOver) {
    Multiplayer::BeginMultiplayer();
    ASSERT_TRUE(Multiplayer::multiplayer());
    Game();
    EXPECT_FALSE(Multiplayer::multiplayer());
    EXPECT_FALSE(Multiplayer::cameraSplit());
    EXPECT_TRUE(BoglingsMonsterMash::monsterMashActive());
    engine::Destroy(&game->gameObject());
    StepFrames(1);
    EXPECT_TRUE(Multiplayer::multiplayer());
    EXPECT_TRUE(Multiplayer::cameraSplit());
    EXPECT_FALSE(BoglingsMonsterMash::monsterMashActive());
    EXPECT_EQ(State(), 0);
}

// A station fires the lead player's trigger for him and the other trigger, after its delay, for
// anyone else; the game has one bucket, so the second player's ingredient finds none.
TEST_F(CookingTest, EachPlayerUsesAStationAsHimself) {
    Game();
    lift_test::Lifter dax = MakeLifter("Dax", {4, 0, 0});
    GameEventRecorder mixes(mix);
    GameEventTrigger second(mix, 0.2f);
    second.ints = {{"playerIndex", 1}, {"colorIndex", 2}};
    stations[2]->SetP2Trigger(second);
    LiftBucket();

    stations[2]->TryInteract(dax.actor());
    EXPECT_EQ(mixes.count(), 0u) << "the second player's trigger waits its delay";
    StepSeconds(0.3f);
    ASSERT_EQ(mixes.count(), 1u);
    EXPECT_EQ(mixes.last().GetInt("playerIndex"), 1);
    EXPECT_TRUE(Bucket()->mixture.empty());

    stations[2]->TryInteract(jory.actor());
    ASSERT_EQ(mixes.count(), 2u);
    EXPECT_EQ(mixes.last().GetInt("playerIndex"), 0);
    EXPECT_EQ(Bucket()->mixture, (std::vector<int>{2}));
}

// A game ended while the pot holds its coins back lets them go, and gives back what it took over.
TEST_F(CookingTest, EndingTheGameMidCookingLetsTheHeldCoinsGo) {
    Multiplayer::BeginMultiplayer();
    Game();
    Cook({0, 1});
    StepSeconds(0.8f);
    std::vector<CoinExplosion*> bursts;
    game->gameObject().GetComponentsInChildren(bursts);
    ASSERT_EQ(bursts.size(), 1u);
    StepFrames(2);
    const std::vector<engine::Ref<engine::GameObject>> coins = *bursts[0]->coins();
    ASSERT_EQ(coins.size(), 3u);
    ASSERT_TRUE(coins[0]->GetComponent<engine::Rigidbody>()->isKinematic());

    engine::Destroy(&game->gameObject());
    StepFrames(1);
    for (const auto& coin : coins) {
        ASSERT_TRUE(coin.Get()) << "the coins are the player's to collect";
        EXPECT_FALSE(coin->GetComponent<engine::Rigidbody>()->isKinematic());
    }
    EXPECT_EQ(State(), 0);
    EXPECT_FALSE(BoglingsMonsterMash::monsterMashActive());
    EXPECT_TRUE(Multiplayer::multiplayer());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

struct MissingCase {
    std::string name;
    std::function<void(BoglingsMonsterMash&)> change;
    std::string logged;
};

class CookingAuthoringTest : public CookingTest, public ::testing::WithParamInterface<MissingCase> {};

// A game missing a piece it cannot run without does not start, and says which, once.
TEST_P(CookingAuthoringTest, IsRefusedWithOneError) {
    Game(GetParam().change);
    StepSeconds(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().logged));
    EXPECT_EQ(State(), 0);
    EXPECT_FALSE(BoglingsMonsterMash::monsterMashActive());
    EXPECT_EQ(Bucket(), nullptr);
    EXPECT_EQ(started.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, CookingAuthoringTest,
    ::testing::Values(MissingCase{"Stations", [](BoglingsMonsterMash& g) { g.SetMixInteractables({}); },
                                  "ingredient stations"},
                      MissingCase{"Pot", [](BoglingsMonsterMash& g) { g.SetFlammableObject(nullptr); },
                                  "fire under the pot"},
                      MissingCase{"BucketTemplate",
                                  [](BoglingsMonsterMash& g) { g.SetBucketPrefab(nullptr); },
                                  "bucket template"},
                      MissingCase{"Conversations",
                                  [](BoglingsMonsterMash& g) {
                                      g.SetBoglingDialogue(nullptr);
                                      g.SetBoglingReactions(nullptr);
                                  },
                                  "closing conversation, reaction conversation"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
