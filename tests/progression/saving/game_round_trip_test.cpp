// A game played, left and continued in a second launch on the same save folder, through the real
// start-up with the shipped content: the save system before the first scene, the managers after it,
// the game scene's receivers and the lead player's saving behaviour, and the world-scene change that
// loads a continued slot.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/gameevents/custom_values.h"
#include "player/actor/actor.h"
#include "player/actor/actor_safe_ground_detection.h"
#include "player/actor/actor_teleport.h"
#include "progression/economy/coins.h"
#include "progression/economy/inventory.h"
#include "progression/economy/item_data.h"
#include "progression/economy/item_database.h"
#include "progression/saving/actor_saving.h"
#include "progression/saving/event_receiver_saving.h"
#include "progression/saving/load_slot_receiver.h"
#include "progression/saving/save_system_fixture.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_database.h"
#include "story/missions/missions.h"
#include "world/streaming/region_loading.h"

namespace {

using Corvo::OpenWorld::RegionLoading::RegionLoading;
using engine::LogLevel;
using FavoriteDirection = Actor_Transformation::FavoriteDirection;

// What a player would check after continuing, read from the live game.
struct GameState {
    engine::Vector3 place;
    std::string form;
    std::vector<std::string> unlocked;
    std::vector<std::string> favourites;  // left, right, up, down; "" for an empty slot
    std::vector<std::pair<std::string, int>> missions;
    std::string selected;
    int32_t chapter = 0;
    int32_t coins = 0;
    int potions = 0;
};

class GameRoundTripTest : public veyran::testing::SaveSystemTest {
protected:
    enum class Choice { NewGame, Continue };

    // One launch: the authored tables, the game scene, the start-up; then the menu's choice plays out.
    void Launch(Choice choice) {
        auto* database = engine::Assets::Create<MissionDatabase>("MissionDatabase");
        for (const char* name : {"Intro", "Bridge", "Race"})
            database->databaseEntries.push_back({name, engine::Assets::Create<MissionData>(name)});
        // The shipped pedestrian table is empty: no pedestrians in this world.
        runtime->scenes().AddToCatalog("Game", [this](engine::Scene&) { BuildGameScene(); });
        runtime->scenes().AddToCatalog("Overworld", [](engine::Scene&) {});  // where the safe places are
        if (choice == Choice::Continue) {
            LoadSlotReceiver::SetLoadFromSlot(true);
            LoadSlotReceiver::SetUseSlot(true);
        } else {
            LoadSlotReceiver::SetNewGame(true);
        }
        runtime->Boot("Game");
        // One more row in the shipped item table.
        ItemDatabase* items = ItemDatabase::instance();
        ASSERT_NE(items, nullptr);
        potion = engine::Assets::Create<ItemData>("TestPotion");
        items->databaseEntries.push_back({"test.potion", potion});
        StepFrames(5);
        // The game scene's data asks for its world, which a continued slot is loaded by.
        RegionLoading::ChangeToScene("Overworld", nullptr);
        for (int frame = 0; frame < 3000 && RegionLoading::changingScenes(); ++frame) StepFrames(1);
        ASSERT_FALSE(RegionLoading::changingScenes());
        StepSeconds(1);
    }

    void BuildGameScene() {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        engine::GameObject* receivers = engine::GameObject::Create("GameScene");
        receivers->AddComponent<EventReceiver_Saving>();
        receivers->AddComponent<LoadSlotReceiver>();
        veyran::content::HeroOptions options;
        options.camera = false;
        options.extra = [](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            auto* teleport = object.AddComponent<Actor_Teleport>();
            teleport->SetTeleportBeacon(engine::GameObject::Create("Beacon"));
            behaviours.push_back(teleport);
            behaviours.push_back(object.AddComponent<Actor_SafeGroundDetection>());
            behaviours.push_back(object.AddComponent<Actor_Saving>());
        };
        hero = veyran::content::BuildHero(options);
    }

    AlienData* Form(const std::string& id) const {
        for (const engine::Ref<AlienData>& form : hero.transformation->aliens())
            if (form && form->alienID() == id) return form.Get();
        return nullptr;
    }

    // An hour of play, cut short: every save it makes is the game's own (the mission log's, the
    // purse's, the inventory's and the autosave).
    void Play() {
        Actor_Transformation& forms = *hero.transformation;
        forms.UnlockAlien(Form("Cinderjaw"));
        forms.UnlockAlien(Form("Zipwing"));
        forms.LockAlien(Form("Grolt"));
        forms.TransformActor(forms.TemplateFor(Form("Zipwing")), false);
        forms.AssignFavorite(Form("Cinderjaw"), FavoriteDirection::Left);
        forms.AssignFavorite(Form("Zipwing"), FavoriteDirection::Up);
        forms.AssignFavorite(nullptr, FavoriteDirection::Right);
        hero.actor->GetBehaviour<Actor_Teleport>()->Teleport({12, 0, -7}, 0);
        CustomValues::SetCustomValue("Story.Chapter", 3);
        Missions::GiveMission(MissionDatabase::FindMissionByID("Bridge"));
        Missions::GiveMission(MissionDatabase::FindMissionByID("Intro"));
        Missions::CompleteMission(MissionDatabase::FindMissionByID("Intro"));
        Coins::AddCoins(25);
        Inventory::AddItem(potion, 2);
        StepSeconds(Actor_Saving::kFirstAutoSaveDelay + 1);
    }

    GameState Read() const {
        GameState game;
        game.place = hero.position();
        const Actor_Transformation& forms = *hero.transformation;
        game.form = forms.currentAlien() ? forms.currentAlien()->alienID() : "";
        for (const engine::Ref<AlienData>& form : forms.aliens())
            if (Actor_Transformation::IsUnlocked(form.Get())) game.unlocked.push_back(form->alienID());
        for (FavoriteDirection direction : {FavoriteDirection::Left, FavoriteDirection::Right,
                                            FavoriteDirection::Up, FavoriteDirection::Down})
            game.favourites.push_back(forms.Favorite(direction) ? forms.Favorite(direction)->alienID() : "");
        for (const Missions::MissionLogEntry& entry : Missions::missionLog())
            game.missions.emplace_back(entry.missionData->name(), static_cast<int>(entry.missionState));
        game.selected = Missions::selectedMission() ? Missions::selectedMission()->name() : "";
        game.chapter = CustomValues::GetCustomValue("Story.Chapter");
        game.coins = Coins::coins();
        game.potions = Inventory::ItemCount(potion);
        return game;
    }

    static void ExpectSame(const GameState& now, const GameState& then) {
        EXPECT_NEAR(now.place.x, then.place.x, 0.05f);
        EXPECT_NEAR(now.place.z, then.place.z, 0.05f);
        EXPECT_EQ(now.form, then.form);
        EXPECT_EQ(now.unlocked, then.unlocked);
        EXPECT_EQ(now.favourites, then.favourites);
        EXPECT_EQ(now.missions, then.missions);
        EXPECT_EQ(now.selected, then.selected);
        EXPECT_EQ(now.chapter, then.chapter);
        EXPECT_EQ(now.coins, then.coins);
        EXPECT_EQ(now.potions, then.potions);
    }

    veyran::content::Hero hero;
    ItemData* potion = nullptr;
};

TEST_F(GameRoundTripTest, AContinuedGameIsFoundAsItWasLeft) {
    Launch(Choice::NewGame);
    Play();
    const GameState left = Read();
    ASSERT_EQ(left.form, "Zipwing");
    ASSERT_NEAR(left.place.x, 12, 0.05f);
    ASSERT_EQ(left.missions.size(), 2u);
    ASSERT_EQ(left.coins, 25);
    ASSERT_EQ(SaveFiles()["slot.sav"], "saving.slots.slot1");

    Relaunch();
    Launch(Choice::Continue);
    EXPECT_TRUE(Actor_Saving::hasLoadedSaveData());
    EXPECT_TRUE(EventReceiver_Saving::hasLoadedSaveData());
    EXPECT_TRUE(log.Contains(LogLevel::Message, "the saved chunks have loaded"));
    ExpectSame(Read(), left);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // And once more: the continued game saves on as it plays, and a third launch finds that.
    Coins::AddCoins(5);
    StepSeconds(Actor_Saving::kAutoSaveInterval + 1);
    const GameState later = Read();
    ASSERT_EQ(later.coins, 30);
    Relaunch();
    Launch(Choice::Continue);
    ExpectSame(Read(), later);
}

TEST_F(GameRoundTripTest, ANewGameClearsTheSavedOne) {
    Launch(Choice::NewGame);
    const GameState fresh = Read();
    Play();
    Relaunch();
    Launch(Choice::NewGame);
    Relaunch();
    Launch(Choice::Continue);
    const GameState continued = Read();
    EXPECT_EQ(continued.missions, fresh.missions);
    EXPECT_EQ(continued.chapter, 0);
    EXPECT_EQ(continued.coins, 0);
    EXPECT_EQ(continued.potions, 0);
    EXPECT_EQ(continued.form, fresh.form);
    EXPECT_EQ(continued.favourites, fresh.favourites);
    EXPECT_NEAR(continued.place.x, fresh.place.x, 0.05f);
}

}  // namespace
