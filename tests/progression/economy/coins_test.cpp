#include "progression/economy/coins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "progression/economy/coin.h"
#include "progression/saving/save_system_fixture.h"
#include "story/missions/mission_data.h"
#include "story/missions/missions.h"
#include "support/event_recorder.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The purse on the desktop back end over a save folder of the test's own, started as the game
// starts it: save system first, then the purse's hook, and the slot a frame later.
class CoinsTest : public veyran::testing::SaveSystemTest {
protected:
    void SetUp() override {
        SaveSystemTest::SetUp();
        Launch();
    }

    void Launch() {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->coinsGainEvent = engine::Assets::Create<GameEventData>("CoinsGain");
        globals->coinsRemoveEvent = engine::Assets::Create<GameEventData>("CoinsRemove");
        StartSaveSystem();
        Coins::AddListener();
        StepFrames(1);
        ASSERT_NE(Saving::activeSlot(), nullptr);
        added.Attach(Coins::coinsAddedEvent());
        removed.Attach(Coins::coinsRemovedEvent());
    }

    // The purse as the save file holds it; none when there is no file or no "Coins".
    std::optional<int32_t> StoredPurse() const {
        const auto files = SaveFiles();
        const auto file = files.find("saving.slot1.coins.sav");
        if (file == files.end()) return std::nullopt;
        std::string error;
        std::vector<std::string> warnings;
        const auto record = SaveChunk::SavableValues::FromJson(file->second, error, warnings);
        if (!record || !record->HasInt("Coins")) return std::nullopt;
        return record->GetInt("Coins");
    }

    // Fills the purse through the gain road and lets its save go out.
    void Fill(int32_t purse) {
        if (purse != 0) Coins::AddCoins(purse);
        StepSeconds(Coins::kGainSaveDelay + 0.1f);
        Coins::SaveCoins();
        added.clear();
        log.Clear();
    }

    GlobalReferences* globals = nullptr;
    EventRecorder<int> added;
    EventRecorder<int> removed;
};

TEST_F(CoinsTest, StartsInThePhaseAfterTheFirstSceneWithAnEmptyPurse) {
    const auto hooks = engine::StartupHooks::InPhase(engine::StartupPhase::AfterSceneLoad);
    EXPECT_TRUE(std::any_of(hooks.begin(), hooks.end(),
                            [](const auto& hook) { return hook.function == &Coins::AddListener; }));
    EXPECT_EQ(Coins::coins(), 0);
    ASSERT_NE(Coins::saveChunk(), nullptr);
    EXPECT_EQ(Coins::saveChunk()->chunkID(), "coins");
}

// ---- Removal: clamped at 0, saved at once, the event carries what was taken ----------------------

struct RemovalCase {
    const char* name;
    int32_t purse;
    int32_t amount;
    int32_t after;
    int32_t reported;
    bool warns;  // the sum left the int range
};

class CoinsRemoval : public CoinsTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(CoinsRemoval, TakesWhatIsThereSavesAndReportsTheDifference) {
    const RemovalCase& c = GetParam();
    Fill(c.purse);
    // Whoever hears of the removal finds it already saved.
    std::optional<int32_t> storedWhenTold;
    Coins::coinsRemovedEvent().AddListener(
        Corvo::Common::Utility::Listener<int>([&](int) { storedWhenTold = StoredPurse(); }));

    Coins::RemoveCoins(c.amount);

    EXPECT_EQ(Coins::coins(), c.after);
    EXPECT_EQ(StoredPurse(), c.after) << "a removal saves at once";
    EXPECT_EQ(storedWhenTold, c.after);
    ASSERT_EQ(removed.count(), 1u);
    EXPECT_EQ(removed.last(), c.reported);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "purse cannot hold"), c.warns ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Amounts, CoinsRemoval,
                         ::testing::Values(RemovalCase{"Part", 30, 10, 20, 10, false},
                                           RemovalCase{"MoreThanThePurseEmptiesIt", 30, 50, 0, 30, false},
                                           RemovalCase{"FromAnEmptyPurseTakesNothing", 0, 5, 0, 0, false},
                                           RemovalCase{"NegativeAdds", 30, -5, 35, 5, false},
                                           RemovalCase{"TheLowestIntFillsThePurseWithoutWrapping", 10, kMin,
                                                       kMax, kMax - 10, true}),
                         veyran::testing::CaseName());

// ---- Gains: saturating, saved a moment later -------------------------------------------------------

TEST_F(CoinsTest, AGainIsSavedASecondLaterAlsoWhileGameTimeIsFrozen) {
    Fill(0);

    Coins::AddCoins(5);
    EXPECT_EQ(Coins::coins(), 5);
    EXPECT_EQ(added.last(), 5);
    EXPECT_EQ(StoredPurse(), 0) << "not saved by the call itself";

    engine::Time::SetTimeScale(0);  // a pause right after the pickup must not hold the save back
    StepSeconds(0.5f);
    Coins::AddCoins(3);  // joins the waiting save
    StepSeconds(Coins::kGainSaveDelay / 2 + 0.05f);
    EXPECT_EQ(StoredPurse(), 8);
    EXPECT_FALSE(Coins::gainSavePending());
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(CoinsTest, AGainPastTheTopStopsThereInsteadOfWrapping) {
    Fill(kMax - 1);

    Coins::AddCoins(10);
    EXPECT_EQ(Coins::coins(), kMax);
    EXPECT_EQ(added.last(), 10) << "the event carries the amount passed";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "purse cannot hold 2147483656 coins"));

    StepSeconds(Coins::kGainSaveDelay + 0.1f);
    EXPECT_EQ(StoredPurse(), kMax);

    // A negative gain is allowed by the rules, but cannot wrap the other way either.
    Coins::RemoveCoins(kMax);
    Coins::AddCoins(kMin);
    Coins::AddCoins(-1);
    EXPECT_EQ(Coins::coins(), kMin);
}

TEST_F(CoinsTest, QuittingBeforeTheGainIsSavedSavesItThenEmptiesThePurse) {
    Fill(20);
    Coins::AddCoins(7);

    Quitting::quitToMenuEvent().Invoke();
    EXPECT_EQ(Coins::coins(), 0);
    EXPECT_EQ(StoredPurse(), 27);

    StepSeconds(Coins::kGainSaveDelay + 0.1f);
    EXPECT_EQ(StoredPurse(), 27) << "the cancelled save must not write the emptied purse";
}

TEST_F(CoinsTest, ARemovalSavesTheWaitingGainWithIt) {
    Fill(0);
    Coins::AddCoins(40);
    Coins::RemoveCoins(15);
    EXPECT_EQ(StoredPurse(), 25);
    EXPECT_FALSE(Coins::gainSavePending());
}

// A mission's chunk is written as it completes; the reward it paid just before goes to the file with
// it, not a second later, so that a game closed in that second keeps the reward with the completion.
TEST_F(CoinsTest, AMissionsCompletionSavesTheWaitingGainWithIt) {
    Fill(10);
    auto* errand = engine::Assets::Create<MissionData>("Missions/Errand", MissionType::Side);
    Missions::StartMission(errand);
    Coins::AddCoins(30);
    ASSERT_EQ(StoredPurse(), 10);

    Missions::CompleteMission(errand);
    EXPECT_EQ(StoredPurse(), 40);
    EXPECT_FALSE(Coins::gainSavePending());

    // The next gain waits its second again, a completion or not.
    auto* second = engine::Assets::Create<MissionData>("Missions/Second", MissionType::Side);
    Missions::CompleteMission(second);
    Coins::AddCoins(5);
    EXPECT_EQ(StoredPurse(), 40);
    EXPECT_TRUE(Coins::gainSavePending());
}

// ---- The chunk across launches -----------------------------------------------------------------

TEST_F(CoinsTest, ASecondLaunchOnTheSameFolderReadsThePurseBack) {
    Coins::AddCoins(12);
    StepSeconds(Coins::kGainSaveDelay + 0.1f);

    Relaunch();
    Launch();
    EXPECT_EQ(Coins::coins(), 0);
    Saving::LoadActiveSlot();
    EXPECT_EQ(Coins::coins(), 12);
}

// Hostile purse files, read at a launch: a refused or clamped value gives one warning naming the
// chunk and the key, and the purse holds what the warning says.
struct HostilePurse {
    const char* name;
    std::string text;
    int32_t purse;
    const char* key;      // the warning's
    const char* warning;  // empty: none
};

class HostilePurseTest : public CoinsTest, public ::testing::WithParamInterface<HostilePurse> {};

TEST_P(HostilePurseTest, IsLoadedWithinTheRangeOfAPurse) {
    Relaunch();
    WriteSaveFile("saving.slot1.coins", GetParam().text);
    Launch();
    log.Clear();
    Saving::LoadChunk(*Coins::saveChunk());
    EXPECT_EQ(Coins::coins(), GetParam().purse);
    if (*GetParam().warning) {
        veyran::testing::ExpectOneLoadWarning(log, "SaveChunk \"saving.slot1.coins\"", GetParam().key,
                                              GetParam().warning);
    } else {
        EXPECT_TRUE(log.entries().empty());
    }
}

using veyran::testing::ChunkText;
using Values = SaveChunk::SavableValues;
INSTANTIATE_TEST_SUITE_P(
    Files, HostilePurseTest,
    ::testing::Values(
        HostilePurse{"Sound", ChunkText([](Values& v) { v.SetInt("Coins", 41); }), 41, "", ""},
        HostilePurse{"Negative", ChunkText([](Values& v) { v.SetInt("Coins", -500); }), 0, "Coins",
                     "is -500, below 0; 0 is loaded instead."},
        HostilePurse{"Lowest", ChunkText([](Values& v) { v.SetInt("Coins", kMin); }), 0, "Coins",
                     "is -2147483648, below 0"},
        HostilePurse{"Largest", ChunkText([](Values& v) { v.SetInt("Coins", kMax); }), kMax, "", ""},
        HostilePurse{"Missing", ChunkText([](Values& v) { v.SetInt("Gems", 5); }), 0, "Coins",
                     "is missing; the purse holds 0."},
        HostilePurse{"Repeated",
                     veyran::testing::WithRepeatedMember(ChunkText([](Values& v) { v.SetInt("Coins", 7); }),
                                                         "intValues", "[9000]"),
                     7, "intValues", "occurs more than once; its first value is kept."}),
    veyran::testing::CaseName());

// ---- The shared game events --------------------------------------------------------------------

TEST_F(CoinsTest, TheSharedEventsRaiseAndLowerThePurseByTheirCoins) {
    Fill(0);
    GameEventInfo ten;
    ten.PutInt("Coins", 10);
    GameEventInfo four;
    four.PutInt("Coins", 4);

    GameEventManager::Invoke(globals->coinsGainEvent.Get(), ten);
    GameEventManager::Invoke(globals->coinsRemoveEvent.Get(), four);
    EXPECT_EQ(Coins::coins(), 6);

    // Without "Coins" both move nothing, and both still announce it.
    GameEventManager::Invoke(globals->coinsGainEvent.Get(), GameEventInfo{});
    GameEventManager::Invoke(globals->coinsRemoveEvent.Get(), GameEventInfo{});
    EXPECT_EQ(Coins::coins(), 6);
    EXPECT_EQ(added.all(), (std::vector<int>{10, 0}));
    EXPECT_EQ(removed.all(), (std::vector<int>{4, 0}));
}

// ---- Pickups turn from one place ---------------------------------------------------------------

TEST_F(CoinsTest, LivePickupsTurnOnceAGameSecondAndLeaveWhenDestroyed) {
    engine::GameObject* object = engine::GameObject::Create("Coin");
    Coin* coin = object->AddComponent<Coin>();
    StepFrames(1);
    ASSERT_TRUE(Coins::allCoins().contains(coin));

    const engine::Quaternion start = object->transform().rotation();
    StepFrames(10);  // 0.2 s
    EXPECT_NEAR(object->transform().eulerAngles().y - engine::math::EulerAngles(start).y, 72, 0.01);

    engine::Time::SetTimeScale(0);
    const float frozen = object->transform().eulerAngles().y;
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(object->transform().eulerAngles().y, frozen);

    engine::Destroy(object);
    StepFrames(1);
    EXPECT_TRUE(Coins::allCoins().empty());
}

}  // namespace
