// The mountain's fountain in the shipped overworld: its blocks solved with their levers open the
// basin's door, and its symbol hunt is found out, also across the region streaming out and in.

#include "content/overworld/mountain_fountain.h"

#include <gtest/gtest.h>

#include <string>

#include "content/heroes/hero_builder.h"
#include "content/overworld/overworld.h"
#include "content/overworld/overworld_fixture.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/utility/position_data.h"
#include "story/activities/event_receiver_symbol_ui.h"
#include "story/activities/fountain_symbol_object.h"
#include "story/activities/interactable_fountain_object.h"
#include "story/activities/interactable_frog.h"
#include "story/activities/symbol_ui_item.h"
#include "story/interaction/interactable_game_event.h"
#include "world/streaming/region.h"
#include "world/streaming/region_loading.h"

namespace {

using Corvo::OpenWorld::RegionLoading::Region;
using Corvo::OpenWorld::RegionLoading::RegionLoading;
using engine::LogLevel;
using veyran::content::kMountainFountainBlock;
using veyran::content::kMountainFountainBlocks;
using veyran::content::kMountainFountainHuntComplete;
using veyran::content::kMountainFountainSymbols;

constexpr float kMountainFoot = 170;  // z on the road, where the mountain is in

class MountainFountainTest : public overworld_test::OverworldHeroTest {
protected:
    void SetUp() override {
        OverworldHeroTest::SetUp();
        MoveHeroAndWait(kMountainFoot, Region::LoadState::Loaded);
        WalkUpToTheFountain();
    }

    static Region::LoadState Mountain() {
        return engine::GameObject::Find("SnowyMountain")->GetComponent<Region>()->loadState();
    }
    // Puts the hero at `z` on the road and waits for the mountain to reach `state`.
    void MoveHeroAndWait(float z, Region::LoadState state) {
        hero.object->transform().SetPosition({0, 0.5f, z});
        for (int i = 0; i < 1200 && Mountain() != state; ++i) StepFrames(1);
        ASSERT_EQ(Mountain(), state);
        StepFrames(2);
    }
    // The pieces wake as he first comes near, and start.
    void WalkUpToTheFountain() {
        hero.object->transform().SetPosition(veyran::content::kMountainFountainPlace +
                                             engine::Vector3(6, 0.5f, 0));
        StepFrames(3);
    }
    static FountainSymbolObject* Block(int number) {
        return engine::GameObject::Find("Fountain Block " + std::to_string(number))
            ->GetComponent<FountainSymbolObject>();
    }
    static Interactable_FountainObject* Lever(int number) {
        return engine::GameObject::Find("Fountain Lever " + std::to_string(number))
            ->GetComponent<Interactable_FountainObject>();
    }
    static void FindSymbol(const std::string& id) {
        engine::GameObject::Find("Hunt Symbol " + id)
            ->GetComponent<Interactable_GameEvent>()
            ->Interact(nullptr);
    }
    static bool Lit(const std::string& id) {
        const engine::GameObject* item = engine::GameObject::Find("Board " + id);
        const SymbolUI_Item* board = item ? item->GetComponent<SymbolUI_Item>() : nullptr;
        EXPECT_NE(board, nullptr) << id;
        return board && board->image.Get() && board->image->activeSelf();
    }
};

// Each lever turns its block; the door opens only once every block shows its right face, and a
// block turned off its right face takes its value back.
TEST_F(MountainFountainTest, TheLeversTurnEveryBlockToItsRightFaceAndTheDoorOpens) {
    engine::GameObject* door = engine::GameObject::Find("Fountain Door");
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->GetComponent<engine::BoxCollider>()->enabled());
    for (int number = 1; number <= kMountainFountainBlocks; ++number) {
        FountainSymbolObject* block = Block(number);
        ASSERT_TRUE(block->authored());
        for (int turns = 0; turns < 4 && !block->correct(); ++turns) Lever(number)->Interact(nullptr);
        ASSERT_TRUE(block->correct()) << number;
        EXPECT_EQ(CustomValues::GetCustomValue(kMountainFountainBlock + std::to_string(number)), 1);
        if (number == 2) {  // a wrong turn on the way: its value goes back, and the door stays shut
            Lever(number)->Interact(nullptr);
            EXPECT_EQ(CustomValues::GetCustomValue(kMountainFountainBlock + std::to_string(number)), 0);
            for (int turns = 0; turns < 4 && !block->correct(); ++turns) Lever(number)->Interact(nullptr);
        }
        // The blocks wake on random faces, so a later one may already show its right face.
        bool everyBlockRight = true;
        for (int other = 1; other <= kMountainFountainBlocks; ++other)
            everyBlockRight &= Block(other)->correct();
        EXPECT_EQ(door->GetComponent<engine::BoxCollider>()->enabled(), everyBlockRight) << number;
    }
    EXPECT_TRUE(engine::GameObject::Find("Fountain Door Waypoint")->activeSelf());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The frog by the basin is counted and goes; the hunt's sign shows the symbols' tag once he is near.
TEST_F(MountainFountainTest, TheFrogIsPickedUpAndTheSignTurnsAsHeComesNear) {
    engine::GameObject* frog = engine::GameObject::Find("Fountain Frog");
    ASSERT_NE(frog, nullptr);
    frog->GetComponent<Interactable_Frog>()->Interact(hero.actor);
    StepFrames(1);
    EXPECT_EQ(engine::GameObject::Find("Fountain Frog"), nullptr);
    EXPECT_EQ(CustomValues::GetCustomValue(veyran::content::kMountainFrogsFound), 1);

    EXPECT_NE(engine::GameObject::Find("Fountain Hunt Start Tag"), nullptr);
    hero.object->transform().SetPosition(veyran::content::kMountainFountainPlace +
                                         engine::Vector3(-8, 0.5f, 3));
    StepFrames(3);
    EXPECT_NE(engine::GameObject::Find("Fountain Hunt Symbol Tag"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Fountain Hunt Start Tag"), nullptr);
}

// Two symbols found, then the mountain streams out and back in: the count stands, the board lights
// the two again, and the last symbol completes the hunt.
TEST_F(MountainFountainTest, TheHuntOutlastsTheMountainStreamingOutAndBackIn) {
    FindSymbol(kMountainFountainSymbols[0]);
    FindSymbol(kMountainFountainSymbols[1]);
    FindSymbol(kMountainFountainSymbols[1]);
    EXPECT_EQ(CustomValues::GetCustomValue(EventReceiver_SymbolUI::kSymbolsFound), 2);
    EXPECT_TRUE(Lit(kMountainFountainSymbols[0]) && Lit(kMountainFountainSymbols[1]));
    EXPECT_FALSE(Lit(kMountainFountainSymbols[2]));

    const engine::Ref<engine::GameObject> before(engine::GameObject::Find("Fountain Symbol Board"));
    MoveHeroAndWait(0, Region::LoadState::Unloaded);
    EXPECT_FALSE(before.Get()) << "the mountain went, and its fountain with it";
    MoveHeroAndWait(kMountainFoot, Region::LoadState::Loaded);
    EXPECT_EQ(engine::GameObject::Find("Fountain Symbol Board"), nullptr) << "asleep until he comes near";
    WalkUpToTheFountain();
    ASSERT_NE(engine::GameObject::Find("Fountain Symbol Board"), nullptr);
    EXPECT_EQ(CustomValues::GetCustomValue(EventReceiver_SymbolUI::kSymbolsFound), 2);
    EXPECT_TRUE(Lit(kMountainFountainSymbols[0]) && Lit(kMountainFountainSymbols[1]));
    EXPECT_FALSE(Lit(kMountainFountainSymbols[2]));
    EXPECT_EQ(CustomValues::GetCustomValue(kMountainFountainHuntComplete), 0);
    FindSymbol(kMountainFountainSymbols[2]);
    EXPECT_EQ(CustomValues::GetCustomValue(EventReceiver_SymbolUI::kSymbolsFound), 3);
    EXPECT_EQ(CustomValues::GetCustomValue(kMountainFountainHuntComplete), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
