/*
 * Steps a lead player through autosaves, missions, teleports and chunk reloads, and checks what is
 * written to the save store and what comes back from it. SetUp builds the shared assets, a floor
 * and the world scene before the hero, then empties the list of written chunk ids, so each test
 * counts from zero. Tests count saves through that list, read stored values from the player's
 * chunk, and reload either from the store or from the values the chunk holds in memory. The
 * parameterised fixtures reuse the same world for the rules of the saved position and for values
 * that a load must refuse.
 */
#include "progression/saving/actor_saving.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/forms/form_assets.h"
#include "content/heroes/hero_builder.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/localisation/lingva.h"
#include "player/actor/actor.h"
#include "player/actor/actor_safe_ground_detection.h"
#include "player/actor/actor_teleport.h"
#include "player/input/input_device_data.h"
#include "player/movement/actor_movement.h"
#include "progression/application_config_data.h"
#include "progression/economy/coins.h"
#include "progression/saving/player_prefs.h"
#include "progression/saving/save_system_fixture.h"
#include "story/conversations/actor_conversation.h"
#include "story/missions/mission_fixture.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace {

using Corvo::Common::GameEvents::GameEventTrigger;
using engine::LogLevel;
using missions_test::GameEventData;
using FavoriteDirection = Actor_Transformation::FavoriteDirection;
using ::testing::HasSubstr;
using veyran::testing::PrintTo;

// The full chunk id is both what `saves` records and the key the text is stored under.
// HostilePlayerTextTest also spells it out in its expected warning prefix, so the two must change
// together.
constexpr const char* kPlayerChunk = "saving.slot1.player";
constexpr const char* kCoinsChunk = "saving.slot1.coins";

// The lead player with his saving behaviour, standing on a floor in the overworld, over a live save
// system with the mission log, the coins and the shipped forms. Every full chunk id the save system
// is asked to write is kept in `saves`.
class ActorSavingTest : public missions_test::MissionsTest {
protected:
    // The base set-up has to run first, because `globals` and `runtime` are inherited and used
    // straight after it.
    void SetUp() override {
        MissionsTest::SetUp();
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        globals->coinsGainEvent = engine::Assets::Create<GameEventData>("CoinsGain");
        globals->coinsRemoveEvent = engine::Assets::Create<GameEventData>("CoinsRemove");
        globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        globals->teleportPlayerToObjectEvent = engine::Assets::Create<GameEventData>("TeleportToObject");
        // A save falls back on this place until a safe one has been recorded, so the (5, 0, -3)
        // expected by SafePositionTest must match it.
        globals->gameStartPosition = engine::Assets::Create<PositionData>("Start", engine::Vector3(5, 0, -3));
        engine::Input::SetPlatform(engine::RuntimePlatform::WindowsDesktop);
        veyran::content::LoadFormAssets(*globals);
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // A box 1 high centred at -0.5 has its top at y = 0, the height the tests teleport to. Its
        // 200 by 200 size reaches 100 each way from the origin, so places such as (12.5, 0,
        // -40.25) lie over it.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        Coins::AddListener();
        // The world scenes are empty ones of these names (the safe places are only in the
        // overworld), changed to as the game does, behind its fades and pause.
        runtime->scenes().AddToCatalog("Overworld", [](engine::Scene&) {});
        globals->pauseGameTrigger = GameEventTrigger(engine::Assets::Create<GameEventData>("PauseGame"));
        globals->unpauseGameTrigger = GameEventTrigger(engine::Assets::Create<GameEventData>("UnpauseGame"));
        globals->fadeToBlackTrigger = GameEventTrigger(engine::Assets::Create<GameEventData>("FadeToBlack"));
        globals->fadeFromBlackTrigger =
            GameEventTrigger(engine::Assets::Create<GameEventData>("FadeFromBlack"));
        // The call is virtual and made here rather than in a constructor, so a derived fixture can
        // choose the scene, even from its test parameter.
        veyran::testing::ChangeWorldScene(WorldScene());
        hero = Hero();
        saving = hero.object->GetComponent<Actor_Saving>();
        StepFrames(2);  // lands
        // Drops whatever was written while the world and the hero were set up, so that an expected
        // count of 1 means one save made by the test itself.
        saves.clear();
    }

    // Builds a hero with the behaviours these tests need and no camera. Each hero built here
    // points `conversation` at his own component, so after a second call it no longer belongs to
    // `hero`. The members `hero` and `saving` are set in SetUp and stay with the lead player.
    veyran::content::Hero Hero(const std::string& name = "Jory") {
        veyran::content::HeroOptions options;
        options.name = name;
        options.camera = false;
        options.extra = [this](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            auto* teleport = object.AddComponent<Actor_Teleport>();
            teleport->SetTeleportBeacon(engine::GameObject::Create("Beacon"));
            behaviours.push_back(teleport);
            behaviours.push_back(object.AddComponent<Actor_SafeGroundDetection>());
            behaviours.push_back(conversation = object.AddComponent<Actor_Conversation>());
            behaviours.push_back(object.AddComponent<Actor_Saving>());
        };
        return veyran::content::BuildHero(options);
    }

    // Compares whole ids, so a save of the coins chunk is not counted for the player chunk.
    int SavesOf(const std::string& id) const {
        return static_cast<int>(std::count(saves.begin(), saves.end(), id));
    }
    // Looks the form up in the lead player's own list, so `hero` must be built first. The result
    // is the shared form object itself, which lets tests compare forms by pointer. An unknown id
    // records a failure without stopping the test and returns null, which the caller then passes
    // on.
    AlienData* Form(const std::string& id) const {
        for (const engine::Ref<AlienData>& form : hero.transformation->aliens())
            if (form && form->alienID() == id) return form.Get();
        ADD_FAILURE() << "no form " << id;
        return nullptr;
    }
    // Moves him with his own teleport behaviour instead of setting the transform directly. The
    // second of safety starts again at the new place, so tests that need it saved step more than a
    // second afterwards.
    void MoveTo(const engine::Vector3& place) {
        hero.actor->GetBehaviour<Actor_Teleport>()->Teleport(place, 0);
    }
    // Gives the chunk's live values, not a copy: a Set call here changes what the chunk's next
    // load event reads. It needs a player who owns a chunk, which a second player does not.
    SaveChunk::SavableValues& record() { return saving->saveChunk()->savableValues(); }
    // Reads the chunk back from the store, so it picks up text written there behind the chunk's
    // back. Invoking the chunk's load event instead restores from the values already in memory.
    void Reload() { Saving::LoadChunk(*saving->saveChunk()); }
    // The world scene he plays in.
    virtual std::string WorldScene() const { return "Overworld"; }

    veyran::content::Hero hero;
    // Both pointers are borrowed: the components belong to the hero's game object and must not be
    // deleted here.
    Actor_Saving* saving = nullptr;
    Actor_Conversation* conversation = nullptr;
};

TEST_F(ActorSavingTest, TheFirstAutosaveComesAfter45GameSecondsAndTheNextEvery60) {
    // An assertion rather than an expectation, because a lead player without a chunk would make
    // the rest of the test meaningless.
    ASSERT_NE(saving->saveChunk(), nullptr);
    // The checks bracket each due time: 44.5 s is short of 45 and 45.5 s is past it. The margins
    // also absorb the few frames already run in SetUp.
    StepSeconds(44.5f);
    EXPECT_EQ(SavesOf(kPlayerChunk), 0);
    StepSeconds(1);
    EXPECT_EQ(SavesOf(kPlayerChunk), 1);
    EXPECT_EQ(SavesOf(kCoinsChunk), 1);
    EXPECT_EQ(SaveFiles()["slot.sav"], "saving.slots.slot1") << "the key that says a saved game exists";
    EXPECT_THAT(SaveFiles()["saving.slots.slot1.sav"], HasSubstr("player"));

    // The second save is due 60 s after the first, at about 105 s. This step ends at 104.5 s with
    // nothing new, and the next one ends at 106 s with both chunks saved again.
    StepSeconds(59);
    EXPECT_EQ(SavesOf(kPlayerChunk), 1);
    StepSeconds(1.5f);
    EXPECT_EQ(SavesOf(kPlayerChunk), 2);
    EXPECT_EQ(SavesOf(kCoinsChunk), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ActorSavingTest, ADueSaveWaitsForTheEndOfAConversationAndForTheLanding) {
    veyran::testing::StartConversation(*conversation, Conversation::ConversationType::MissionQuip);
    // 47 s is past the first delay of 45 s, so a save is due and held back by the conversation.
    StepSeconds(47);
    EXPECT_EQ(SavesOf(kPlayerChunk), 0);
    // While the save is held back the countdown runs on below zero instead of starting over. That
    // is why a single frame after the conversation is enough for the save to be made.
    EXPECT_LT(saving->timeUntilAutoSave(), 0);
    veyran::testing::StopConversation(*conversation);
    StepFrames(1);
    EXPECT_EQ(SavesOf(kPlayerChunk), 1);

    // Up in the air when the next one falls due: saved on the first frame on the ground again.
    StepSeconds(58);
    MoveTo({0, 100, 0});
    // 58 + 2.5 = 60.5 s since the last save, so the 60 s interval runs out while he is still
    // falling. The assertion below guards that premise: had he landed already, the test would
    // prove nothing about waiting.
    StepSeconds(2.5f);
    ASSERT_FALSE(hero.mover->IsGrounded());
    EXPECT_EQ(SavesOf(kPlayerChunk), 1);
    // The limit of 600 frames keeps a hero who never lands from hanging the test; the assertion
    // after the loop then reports it.
    for (int frame = 0; frame < 600 && !hero.mover->IsGrounded(); ++frame) StepFrames(1);
    ASSERT_TRUE(hero.mover->IsGrounded());
    // The loop stops as soon as he counts as grounded, so one more frame is stepped to let the
    // saving behaviour act on it.
    StepFrames(1);
    EXPECT_EQ(SavesOf(kPlayerChunk), 2);
}

TEST_F(ActorSavingTest, InsideAMissionOnlyTheCoinsAreSavedEvery45Seconds) {
    MissionData* mission = Mission("Rescue");
    Missions::StartMission(mission);
    ASSERT_TRUE(Missions::InMission());
    EXPECT_EQ(SavesOf(kPlayerChunk), 1) << "a mission's start saves the player at once";
    // The start of the mission also sets the countdown to a full interval, replacing what was left
    // of the first delay.
    EXPECT_FLOAT_EQ(saving->timeUntilAutoSave(), Actor_Saving::kAutoSaveInterval);
    StepSeconds(2);  // past the log's own whole-slot save after the give
    saves.clear();

    // With the 2 s above this makes 61 s since the start, just past the full interval. Outside a
    // mission the player chunk would have been saved by now; here the coins alone are.
    StepSeconds(59);
    EXPECT_EQ(SavesOf(kPlayerChunk), 0);
    EXPECT_EQ(SavesOf(kCoinsChunk), 1);
    StepSeconds(45);
    EXPECT_EQ(SavesOf(kPlayerChunk), 0);
    EXPECT_EQ(SavesOf(kCoinsChunk), 2);
}

TEST_F(ActorSavingTest, AnActivityStartsWithoutASaveAndLeavesTheCountAlone) {
    StepSeconds(10);
    // A passive mission is the exception to the save at a mission's start. The countdown keeps
    // running too: 45 - 10 leaves 35 s, with a tolerance for the frames stepped in SetUp.
    Missions::StartMission(Mission("Race", MissionType::Passive));
    EXPECT_EQ(SavesOf(kPlayerChunk), 0);
    EXPECT_NEAR(saving->timeUntilAutoSave(), Actor_Saving::kFirstAutoSaveDelay - 10, 0.05f);
}

// Where the saved position comes from: the last place he stood safely for a second, and the game's
// start position when there was none.
struct SafeCase {
    const char* name;
    // Becomes the world scene that SetUp changes to, before the hero is built.
    const char* regionScene;
    // When set, the mission starts before he moves, so the whole stay at the new place falls
    // inside it.
    bool inMission;
    bool follows;  // the saved position follows the player to his new place
};

class SafePositionTest : public ActorSavingTest, public ::testing::WithParamInterface<SafeCase> {
protected:
    std::string WorldScene() const override { return GetParam().regionScene; }
};

// He stands at the new place for 0.5 s and then 1 s more, so the second check comes at 1.5 s, past
// the one second a place needs. In the cases that do not follow, the start position must survive
// the same wait.
TEST_P(SafePositionTest, TheSavedPlaceIsTheLastSafeOne) {
    if (GetParam().inMission) Missions::StartMission(Mission("Rescue"));
    StepFrames(1);
    EXPECT_EQ(saving->lastSafePosition(), engine::Vector3(5, 0, -3)) << "no safe moment yet";

    MoveTo({20, 0, 20});
    StepSeconds(0.5f);
    EXPECT_EQ(saving->lastSafePosition(), engine::Vector3(5, 0, -3))
        << "half a second of safety is too little";
    StepSeconds(1);
    Saving::SaveChunk(*saving->saveChunk());
    const std::vector<float> saved = record().GetFloatArray("Position")->values;
    ASSERT_EQ(saved.size(), 3u);
    // Compares with where he really stands rather than with the teleport target, and leaves the
    // height out.
    const engine::Vector3 expected = GetParam().follows ? hero.position() : engine::Vector3(5, 0, -3);
    EXPECT_NEAR(saved[0], expected.x, 0.01f);
    EXPECT_NEAR(saved[2], expected.z, 0.01f);
}

// The last two cases each change one condition of the first, the mission or the scene, which shows
// that either alone keeps the saved place from moving.
INSTANTIATE_TEST_SUITE_P(Conditions, SafePositionTest,
                         ::testing::Values(SafeCase{"OverworldOutsideMissions", "Overworld", false, true},
                                           SafeCase{"InAMission", "Overworld", true, false},
                                           SafeCase{"AnotherWorldScene", "Dungeon", false, false}),
                         veyran::testing::CaseName());

TEST_F(ActorSavingTest, PlaceFormsAndFavouritesComeBackFromTheChunk) {
    Actor_Transformation& forms = *hero.transformation;
    forms.UnlockAlien(Form("Cinderjaw"));
    forms.UnlockAlien(Form("Brawnox"));
    forms.UnlockAlien(Form("Zipwing"));
    // Locking one form sends a false flag through the round trip as well as the true ones.
    forms.LockAlien(Form("Grolt"));
    forms.TransformActor(forms.TemplateFor(Form("Brawnox")), false);
    forms.AssignFavorite(Form("Zipwing"), FavoriteDirection::Left);
    forms.AssignFavorite(Form("Cinderjaw"), FavoriteDirection::Up);
    // The cleared slot covers a direction with no favourite, which must load as null.
    forms.AssignFavorite(nullptr, FavoriteDirection::Right);
    StepSeconds(1.5f);  // a safe second where he stands
    // The save writes the last safe place, not the current one. After the second and a half above
    // the two are the same, so this can stand for the stored position.
    const engine::Vector3 place = hero.position();
    Saving::SaveChunk(*saving->saveChunk());
    EXPECT_EQ(record().GetString("LeftFavorite"), "Zipwing");
    EXPECT_EQ(record().GetString("RightFavorite"), "");
    // The current form is stored as an index into the form list, counted from 0: with 7 forms, 0
    // to 6 are valid. Reordering that list would change what an existing save means.
    EXPECT_EQ(record().GetInt("CurrentAlien"), 2);

    // Played on: elsewhere, another form, other slots, a form locked.
    MoveTo({30, 0, 30});
    forms.TransformActor(forms.TemplateFor(Form("Cinderjaw")), false);
    forms.AssignFavorite(Form("Brawnox"), FavoriteDirection::Left);
    // Zipwing is the saved left favourite, and a favourite must name an unlocked form. Locking it
    // here means the load has to restore the unlock flags before the favourites, or the slot could
    // not come back.
    forms.LockAlien(Form("Zipwing"));
    StepFrames(2);

    // Continued in a world scene with no safe places: nothing moves the saved place on.
    veyran::testing::ChangeWorldScene("Dungeon");
    Reload();
    StepSeconds(1);
    EXPECT_TRUE(Actor_Saving::hasLoadedSaveData());
    EXPECT_NEAR(hero.position().x, place.x, 0.05f);
    EXPECT_NEAR(hero.position().z, place.z, 0.05f);
    EXPECT_NEAR(saving->lastSafePosition().x, place.x, 0.05f)
        << "the place he continues at is safe by design";
    EXPECT_NEAR(saving->lastSafePosition().z, place.z, 0.05f);
    EXPECT_TRUE(Actor_Transformation::IsUnlocked(Form("Zipwing")));
    EXPECT_FALSE(Actor_Transformation::IsUnlocked(Form("Grolt")));
    EXPECT_EQ(forms.currentAlien(), Form("Brawnox"));
    EXPECT_EQ(forms.leftFavorite(), Form("Zipwing"));
    EXPECT_EQ(forms.upFavorite(), Form("Cinderjaw"));
    EXPECT_EQ(forms.rightFavorite(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The form gets a French name that differs from its English one, and the language changes between
// save and load. A favourite that depended on the displayed name would find no match after the
// change.
TEST_F(ActorSavingTest, FavouritesSavedInOneLanguageComeBackInAnother) {
    Form("Cinderjaw")->alienName->lines.push_back({Corvo::Lingva::LingvaLanguage::French, "Mâchebraise"});
    Corvo::Lingva::Lingva::SetLanguage(Corvo::Lingva::LingvaLanguage::French);
    Actor_Transformation& forms = *hero.transformation;
    forms.UnlockAlien(Form("Cinderjaw"));
    forms.AssignFavorite(Form("Cinderjaw"), FavoriteDirection::Left);
    Saving::SaveChunk(*saving->saveChunk());
    // Empties the slot after the save, so that the final check can pass only if the load filled it
    // again.
    forms.AssignFavorite(nullptr, FavoriteDirection::Left);

    Corvo::Lingva::Lingva::SetLanguage(Corvo::Lingva::LingvaLanguage::English);
    Reload();
    EXPECT_EQ(forms.leftFavorite(), Form("Cinderjaw"));
}

// Saves made before the form list changed, or edited by hand: whatever does not fit leaves the
// player as he is, with a warning, and the rest is restored.
struct DamagedCase {
    const char* name;
    // Written over the saved index, so it may lie outside the form list.
    int currentAlien;
    // One flag for each form in list order. It may be shorter than the list, and the forms beyond
    // its end then keep their state.
    std::vector<bool> unlocked;
    const char* leftFavorite;
    // Looked for within the logged text, so a case may give just the telling part of the message.
    const char* warning;
};

class DamagedPlayerChunkTest : public ActorSavingTest, public ::testing::WithParamInterface<DamagedCase> {};

// Saves a sound chunk first and then overwrites three of its values, so that everything else in it
// stays valid. Each case ends in the same state, the one he had before the load, and differs in
// the value that was refused.
TEST_P(DamagedPlayerChunkTest, WhatDoesNotFitLeavesThePlayerAsHeIs) {
    Actor_Transformation& forms = *hero.transformation;
    forms.UnlockAlien(Form("Cinderjaw"));
    forms.UnlockAlien(Form("Voltgrit"));
    forms.TransformActor(forms.TemplateFor(Form("Cinderjaw")), false);
    forms.AssignFavorite(Form("Voltgrit"), FavoriteDirection::Left);
    Saving::SaveChunk(*saving->saveChunk());
    record().SetInt("CurrentAlien", GetParam().currentAlien);
    record().SetBoolArray("AliensUnlocked", GetParam().unlocked);
    record().SetString("LeftFavorite", GetParam().leftFavorite);

    // Fires the load event on the edited values in memory. Reload would fetch the stored chunk,
    // which does not hold these edits.
    saving->saveChunk()->chunkLoadEvent().Invoke();
    EXPECT_EQ(forms.currentAlien(), Form("Cinderjaw"));
    EXPECT_TRUE(Actor_Transformation::IsUnlocked(Form("Voltgrit")))
        << "a form past the stored flags keeps its state";
    EXPECT_EQ(forms.leftFavorite(), Form("Voltgrit"));
    EXPECT_TRUE(Actor_Saving::hasLoadedSaveData());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, GetParam().warning));
}

// Seven forms give the indexes 0 to 6, so 7 and -1 are the nearest values outside on either side.
// The other cases use the valid index 1 to keep the fault to one key. With two flags stored, the
// forms at 2 to 6 are left untouched.
INSTANTIATE_TEST_SUITE_P(
    Chunks, DamagedPlayerChunkTest,
    ::testing::Values(
        DamagedCase{"CurrentFormPastTheList",
                    7,
                    {true, true, false, false, false, false, true},
                    "Voltgrit",
                    "\"CurrentAlien\" is 7, outside the 7 forms; the player stays in his current form"},
        DamagedCase{"NegativeCurrentForm",
                    -1,
                    {true, true, false, false, false, false, true},
                    "Voltgrit",
                    "\"CurrentAlien\" is -1, outside"},
        DamagedCase{"FavouriteOfNoForm",
                    1,
                    {true, true, false, false, false, false, true},
                    "Gone",
                    "\"LeftFavorite\" names \"Gone\", no unlocked form"},
        DamagedCase{"FewerFlagsThanForms",
                    1,
                    {true, true},
                    "Voltgrit",
                    "\"AliensUnlocked\" holds 2 flags for 7 forms; only the first 2 are restored"}),
    veyran::testing::CaseName());

// Hostile texts in the player chunk's file, read back through the store: each refused value leaves
// that part of the player as he is, with one warning naming the chunk and the key, and the rest of
// the chunk loads.
struct HostilePlayerText {
    const char* name;
    // Changes the parsed values before they are written as JSON again; null leaves them as saved.
    std::function<void(SaveChunk::SavableValues&)> edit;
    // Reaches damage that the setters cannot produce, such as a missing or repeated member; null
    // keeps the JSON as written.
    std::function<std::string(std::string)> text;  // after the edit: a change of the JSON itself
    // Without the prefix that names the chunk, which the test adds. Their number must equal the
    // total of warnings logged, so an extra one fails the case.
    std::vector<const char*> warnings;             // one each, in any order
    // When false, the test requires that he did not end up at the stored place.
    bool placed;                                   // the stored position was taken
};

class HostilePlayerTextTest : public ActorSavingTest,
                              public ::testing::WithParamInterface<HostilePlayerText> {};

TEST_P(HostilePlayerTextTest, RefusesWhatDoesNotFitAndLoadsTheRest) {
    const HostilePlayerText& c = GetParam();
    Actor_Transformation& forms = *hero.transformation;
    forms.UnlockAlien(Form("Cinderjaw"));
    forms.TransformActor(forms.TemplateFor(Form("Cinderjaw")), false);
    MoveTo({12.5f, 0, -40.25f});
    StepSeconds(1.5f);  // a safe second where he stands
    const engine::Vector3 saved = hero.position();
    Saving::SaveChunk(*saving->saveChunk());
    std::string error;
    std::vector<std::string> ignored;
    std::optional<SaveChunk::SavableValues> stored =
        SaveChunk::SavableValues::FromJson(PlayerPrefs::GetString(kPlayerChunk), error, ignored);
    // Must stop the test on failure, because `stored` is dereferenced right after it.
    ASSERT_TRUE(stored) << error;
    if (c.edit) c.edit(*stored);
    const std::string text = c.text ? c.text(stored->ToJson()) : stored->ToJson();
    // Replaces the stored text under the chunk's own key without touching the chunk in memory, so
    // the load has to parse this text.
    Saving::platformSerializer()->Save(kPlayerChunk, text);
    // Takes him away from the saved form and place, so that a restored position can be told from a
    // refused one: (3, 0, 3) is far outside the 0.1 tolerance around (12.5, 0, -40.25).
    forms.TransformActor(forms.TemplateFor(Form("Voltgrit")), false);
    MoveTo({3, 0, 3});
    StepFrames(2);
    // Cleared last before the load, since the warnings are counted exactly and earlier ones would
    // spoil the count.
    log.Clear();

    Reload();
    StepSeconds(1);
    EXPECT_TRUE(Actor_Saving::hasLoadedSaveData());
    EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(c.warnings.size()));
    for (const char* warning : c.warnings)
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("SaveChunk \"saving.slot1.player\": ") + warning),
                  1)
            << warning;
    const engine::Vector3 at = hero.position();
    // Tests both outcomes with one comparison: being within 0.1 of the saved place in x and z must
    // agree with what the case expects.
    EXPECT_EQ(c.placed, std::abs(at.x - saved.x) < 0.1f && std::abs(at.z - saved.z) < 0.1f)
        << at.x << " " << at.z;
    EXPECT_TRUE(Actor_Transformation::IsUnlocked(Form("Cinderjaw"))) << "the good values load";
}

// The first case is a control with no damage and no warnings. In the third from last, a single
// missing member causes three warnings, because the value left without a name and the absent key
// are reported too. The last case uses the largest 32-bit integer as its index.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostilePlayerTextTest,
    ::testing::Values(
        HostilePlayerText{"Sound", nullptr, nullptr, {}, true},
        HostilePlayerText{
            "PositionFarOut",
            [](SaveChunk::SavableValues& v) {
                // Still a finite float, as the largest is about 3.4e38, so it is refused for its
                // distance from the origin and not for being infinite.
                v.SetFloatArray("Position", std::vector<float>{3e38f, 0, 0});
            },
            nullptr,
            {"\"Position\" is (3e+38, 0, 0), beyond 100000 m of the origin; the player stays where he is."},
            false},
        HostilePlayerText{"PositionOfTwoValues",
                          [](SaveChunk::SavableValues& v) {
                              v.SetFloatArray("Position", std::vector<float>{1, 2});
                          },
                          nullptr,
                          {"\"Position\" holds 2 values, not x, y and z; the player stays where he is."},
                          false},
        HostilePlayerText{
            "NoIntegerNames",
            nullptr,
            [](std::string text) { return veyran::testing::WithoutMember(text, "intIDs"); },
            {"\"intIDs\" is missing; it reads as empty.",
             "\"intIDs\" holds 0 names, but \"intValues\" 1 values",  // its value has no name now
             "\"CurrentAlien\" is missing; the player stays in his current form."},
            true},
        HostilePlayerText{"RepeatedPosition",
                          nullptr,
                          [](std::string text) {
                              // The good position stays in the first occurrence and the far one is
                              // added as a repeat. Since the first is kept, he is still placed.
                              return veyran::testing::WithRepeatedMember(text, "floatArrayValues",
                                                                         R"([{"values":[3e38,0,0]}])");
                          },
                          {"\"floatArrayValues\" occurs more than once; its first value is kept."},
                          true},
        HostilePlayerText{
            "CurrentFormAboveTheList",
            [](SaveChunk::SavableValues& v) { v.SetInt("CurrentAlien", 2147483647); },
            nullptr,
            {"\"CurrentAlien\" is 2147483647, outside the 7 forms; the player stays in his current form."},
            true}),
    veyran::testing::CaseName());

TEST_F(ActorSavingTest, TheSecondPlayerOwnsNoChunkButClearsTheLoadedFlag) {
    Saving::SaveChunk(*saving->saveChunk());
    Reload();
    // The flag is shared by all players and must be true here, or finding it false later would not
    // show that the second player cleared it.
    ASSERT_TRUE(Actor_Saving::hasLoadedSaveData());
    saves.clear();
    const veyran::content::Hero second = Hero("Dax");
    StepFrames(1);
    Actor_Saving* secondSaving = second.object->GetComponent<Actor_Saving>();
    EXPECT_EQ(secondSaving->saveChunk(), nullptr);
    EXPECT_FALSE(Actor_Saving::hasLoadedSaveData());
    EXPECT_FALSE(secondSaving->CanAutoSave());
    // 50 s is past the lead player's first delay of 45 s and well short of his second save at
    // about 105 s, so exactly one is expected. The explicit save and reload above did not restart
    // his countdown.
    StepSeconds(50);
    EXPECT_EQ(SavesOf(kPlayerChunk), 1) << "the lead player's autosave alone";
}

}  // namespace
