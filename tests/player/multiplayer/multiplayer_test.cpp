/*
 * Follows the second player's life from join to leave: his spawn, team, input, HUD and half of the
 * screen, and what happens when the mode changes at awkward moments. BeginMultiplayer and
 * EndMultiplayer change the mode at once, but a watcher does the spawning over the next frames, so
 * the tests step frames between a call and its effect. The spawn comes first and the HUD becomes
 * his a frame later. Screen layout is read from the offsets of a HUD's content rectangle.
 */
#include "player/multiplayer/multiplayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/shader.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/custom_values.h"
#include "support/event_recorder.h"
#include "two_player_world.h"
#include "ui/hud/hud_element.h"
#include "ui/hud/hud_global.h"
#include "ui/menus/game_menu.h"

namespace {

using ::testing::ElementsAre;
using two_player_test::TwoPlayerWorld;
using two_player_test::Vector3;
using veyran::testing::EventRecorder;

class MultiplayerTest : public TwoPlayerWorld {
protected:
    // Keeps the order of the player list, so ElementsAre(lead, second) also checks that the lead
    // stays first.
    std::vector<Actor*> Players() const {
        std::vector<Actor*> actors;
        for (const auto& entry : Actor_Player::players()) actors.push_back(entry.Get());
        return actors;
    }
};

// The lead stands at (3, 0, 5) and the second player appears at (4, 1, 5): one metre along +x and
// one metre up.
TEST_F(MultiplayerTest, JoinSpawnsTheSecondPlayerBesideTheLeadWithHisOwnHalf) {
    Actor* lead = MakeLead({3, 0, 5});
    StepFrames(1);
    EXPECT_EQ(Offsets(lead), Whole());

    Multiplayer::BeginMultiplayer();
    EXPECT_TRUE(Multiplayer::cameraSplit());
    EXPECT_EQ(CustomValues::GetCustomValue("Multiplayer.Enabled"), 1);
    StepFrames(1);

    Actor* second = SecondPlayer();
    ASSERT_NE(second, nullptr);
    EXPECT_THAT(Players(), ElementsAre(lead, second));
    const Vector3 at = second->transform().position();
    EXPECT_FLOAT_EQ(at.x, 4);
    EXPECT_FLOAT_EQ(at.y, 1);
    EXPECT_FLOAT_EQ(at.z, 5);
    auto* input = second->GetBehaviour<Actor_Input>();
    EXPECT_EQ(input->inputSystem_Character()->deviceIndexPair().index, 1);
    // His character input starts disabled and is found enabled three frames later, once the HUD is
    // in place too.
    EXPECT_TRUE(input->inputSystem_Character()->disabled());
    // The player template assigns Player1 to whatever it builds, so Player2 here can come only
    // from the join.
    EXPECT_EQ(second->GetBehaviour<Actor_HealthAndDeath_Character>()->hitboxRoot()->damageTeam(),
              DamageTeam::Player2);
    EXPECT_EQ(lead->GetBehaviour<Actor_HealthAndDeath_Character>()->hitboxRoot()->damageTeam(),
              DamageTeam::Player1);

    StepFrames(1);  // the second HUD is his one frame later
    EXPECT_EQ(HUD::GetHUD(second)->gameObject().name(), Multiplayer::player2HUD()->name());
    // The left half pulls the right edge in by 960 and the right half pushes the left edge in by
    // 960, so the two rectangles meet in the middle.
    EXPECT_EQ(Offsets(lead), LeftHalf());
    EXPECT_EQ(Offsets(second), RightHalf());
    StepFrames(2);
    EXPECT_FALSE(input->inputSystem_Character()->disabled());
}

// The scene's shared widgets (one here) join the second player's HUD too, after its own, and stay
// with the lead's HUD, which started first.
TEST_F(MultiplayerTest, TheSecondPlayersHudTakesInTheGlobalHudAndTheSharedWidgetsStayWithTheLead) {
    engine::GameObject* globalRoot = engine::GameObject::Create("Global HUD");
    auto* global = globalRoot->AddComponent<HUD_Global>();
    engine::GameObject* counter = engine::GameObject::Create("Coins");
    counter->transform().SetParent(&globalRoot->transform(), false);
    auto* shared = counter->AddComponent<HUD_Element>();
    Actor* lead = MakeLead();
    // The lead's HUD needs this frame to start and take the shared widget before the second HUD
    // exists.
    StepFrames(1);
    Multiplayer::BeginMultiplayer();
    StepFrames(2);

    HUD* second = HUD::GetHUD(SecondPlayer());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->globalHud(), global);
    ASSERT_EQ(second->hudElements().size(), 2u);
    EXPECT_EQ(second->hudElements()[0].Get(), second->GetElement<HUD_Multiplayer>());
    EXPECT_EQ(second->hudElements()[1].Get(), shared);
    EXPECT_EQ(shared->parentHud(), HUD::GetHUD(lead));
    EXPECT_EQ(shared->currentActor(), lead);
}

TEST_F(MultiplayerTest, JoinInsideThePauseMenuSpawnsOnlyAfterItCloses) {
    MakeLead();
    StepFrames(1);
    // An existing GameMenu is enough to count as being paused; nothing has to be opened on it.
    engine::GameObject* menu = engine::GameObject::Create("GameMenu");
    menu->AddComponent<GameMenu>();

    Multiplayer::BeginMultiplayer();
    // A join outside the menu spawns after a single frame, so five frames without a player show
    // that the spawn is being held back.
    StepFrames(5);
    EXPECT_EQ(Multiplayer::player2Object(), nullptr);

    engine::Destroy(menu);
    StepFrames(2);
    EXPECT_NE(SecondPlayer(), nullptr);
}

// The join is still pending when it is withdrawn. Closing the menu afterwards must not set off the
// spawn that had been waiting for it.
TEST_F(MultiplayerTest, OnAndOffAgainInsideThePauseMenuSpawnsNothing) {
    Actor* lead = MakeLead();
    StepFrames(1);
    engine::GameObject* menu = engine::GameObject::Create("GameMenu");
    menu->AddComponent<GameMenu>();

    Multiplayer::BeginMultiplayer();
    StepFrames(2);
    Multiplayer::EndMultiplayer();
    engine::Destroy(menu);
    StepFrames(3);
    EXPECT_EQ(Multiplayer::player2Object(), nullptr);
    EXPECT_THAT(Players(), ElementsAre(lead));
}

TEST_F(MultiplayerTest, LeaveRemovesTheSecondPlayerAndHisHud) {
    Actor* lead = MakeLead();
    StepFrames(1);
    Multiplayer::BeginMultiplayer();
    StepFrames(3);
    // These references are tested after their objects are destroyed, when they read as false; a
    // raw pointer could not tell.
    engine::Ref<engine::GameObject> player(Multiplayer::player2Object());
    engine::Ref<engine::GameObject> hud(Multiplayer::player2HUD());

    Multiplayer::EndMultiplayer();
    EXPECT_FALSE(Multiplayer::cameraSplit());
    EXPECT_EQ(CustomValues::GetCustomValue("Multiplayer.Enabled"), 0);
    // The mode and the custom value change within the call, but the player and his HUD are gone
    // after one more frame.
    StepFrames(1);
    EXPECT_FALSE(player);
    EXPECT_FALSE(hud);
    EXPECT_THAT(Players(), ElementsAre(lead));
    EXPECT_EQ(Offsets(lead), Whole());
}

// With the second player spawned but his HUD not yet his, a switch-off must still remove him.
TEST_F(MultiplayerTest, SwitchOffWhileTheSecondPlayerIsBeingSpawnedRemovesHim) {
    Actor* lead = MakeLead();
    StepFrames(1);
    Multiplayer::BeginMultiplayer();
    // Exactly one frame: the player object exists, and his HUD would become his in the next one.
    StepFrames(1);
    engine::Ref<engine::GameObject> player(Multiplayer::player2Object());
    ASSERT_TRUE(player);

    Multiplayer::EndMultiplayer();
    StepFrames(3);
    EXPECT_FALSE(player);
    EXPECT_THAT(Players(), ElementsAre(lead));
}

TEST_F(MultiplayerTest, UnsplitScreenGivesTheLeadTheWholeScreenUntilSplitAgain) {
    Actor* lead = MakeLead();
    StepFrames(1);
    Multiplayer::BeginMultiplayer();
    StepFrames(3);
    Actor* second = SecondPlayer();

    // Two-player mode stays on while the screen is unsplit. The second HUD is not removed but
    // pushed aside, its left offset set to 10000, and comes back with the next split.
    Multiplayer::UnsplitCamera();  // a conversation starts
    StepFrames(1);
    EXPECT_EQ(Offsets(lead), Whole());
    EXPECT_EQ(Offsets(second), OffScreen());

    Multiplayer::SplitCamera();  // it ends
    StepFrames(1);
    EXPECT_EQ(Offsets(lead), LeftHalf());
    EXPECT_EQ(Offsets(second), RightHalf());
}

// The start event is sent for the repeated press as well, so its listeners must bear a second
// call. The spawn is not repeated: the player object is the same and the list still holds two.
TEST_F(MultiplayerTest, SecondJoinPressRepeatsTheStartAndEndsAnUnsplitWithoutASecondSpawn) {
    MakeLead();
    StepFrames(1);
    EventRecorder starts(Multiplayer::startMultiplayerEvent());
    Multiplayer::BeginMultiplayer();
    StepFrames(3);
    engine::Ref<engine::GameObject> player(Multiplayer::player2Object());
    Multiplayer::UnsplitCamera();

    Multiplayer::BeginMultiplayer();
    StepFrames(3);
    EXPECT_EQ(starts.count(), 2u);
    EXPECT_TRUE(Multiplayer::cameraSplit());
    EXPECT_EQ(Multiplayer::player2Object(), player.Get());
    EXPECT_EQ(Actor_Player::players().size(), 2u);
}

// Without two-player mode the split request is dropped, not remembered or obeyed.
TEST_F(MultiplayerTest, ScreenSplitsOnlyInTwoPlayerMode) {
    Multiplayer::SplitCamera();
    EXPECT_FALSE(Multiplayer::cameraSplit());
}

// The mode may be on long before a game is loaded. The spawn waits until there is a lead to stand
// beside.
TEST_F(MultiplayerTest, JoinBeforeAnyPlayerExistsWaitsForTheLead) {
    Multiplayer::BeginMultiplayer();  // the options toggle on the main menu
    StepFrames(3);
    EXPECT_EQ(Multiplayer::player2Object(), nullptr);

    Actor* lead = MakeLead();
    StepFrames(3);
    Actor* second = SecondPlayer();
    ASSERT_NE(second, nullptr);
    EXPECT_THAT(Players(), ElementsAre(lead, second));
}

TEST_F(MultiplayerTest, LockOnBetweenPlayersFollowsFriendlyFire) {
    Actor* lead = MakeLead();
    StepFrames(1);
    Multiplayer::BeginMultiplayer();
    StepFrames(3);
    Actor* second = SecondPlayer();
    // Asks the lock-on target whether it may be aimed at now. With friendly fire off neither
    // player is a valid target; the change is picked up after a frame.
    auto valid = [](Actor* a) { return a->GetComponent<AttackTarget>()->valid(); };
    EXPECT_FALSE(valid(lead));
    EXPECT_FALSE(valid(second));

    Multiplayer::SetFriendlyFire(true);
    StepFrames(1);
    EXPECT_TRUE(valid(lead));
    EXPECT_TRUE(valid(second));
}

TEST_F(MultiplayerTest, ReturnToTheMainMenuEndsTwoPlayerPlayAndTheNextGameStartsSingle) {
    MakeLead();
    StepFrames(1);
    Multiplayer::BeginMultiplayer();
    Multiplayer::SetFriendlyFire(true);
    StepFrames(3);
    // Moved off its normal value of 1 so that the reset on quitting can be seen.
    engine::Shader::SetGlobalFloat("_LODMultiplier", 0.5f);
    EventRecorder stops(Multiplayer::stopMultiplayerEvent());
    engine::Ref<engine::GameObject> player(Multiplayer::player2Object());

    Quitting::quitToMenuEvent().Invoke();
    EXPECT_EQ(stops.count(), 1u);
    EXPECT_EQ(CustomValues::GetCustomValue("Multiplayer.Enabled"), 0);
    EXPECT_FALSE(Multiplayer::multiplayer());
    EXPECT_FALSE(Multiplayer::cameraSplit());
    EXPECT_FALSE(Multiplayer::canAttackEachOther());
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_LODMultiplier"), 1);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_LODOffset"), 0);
    // The player object needs one more frame to go, although the mode already reads as off.
    StepFrames(1);
    EXPECT_FALSE(player);

    Actor* lead = MakeLead();
    // Three frames are enough for a join to spawn a player with his HUD, so a mode left on from
    // the last game would show here.
    StepFrames(3);
    EXPECT_THAT(Players(), ElementsAre(lead));
    EXPECT_EQ(Offsets(lead), Whole());
}

TEST_F(MultiplayerTest, ReturnToTheMainMenuFromSinglePlayLeavesTheCustomValuesAlone) {
    MakeLead();
    StepFrames(2);
    EventRecorder stops(Multiplayer::stopMultiplayerEvent());

    Quitting::quitToMenuEvent().Invoke();
    EXPECT_EQ(stops.count(), 0u);
    // Checks that the key is absent, not that it is 0: quitting a game that never had two players
    // must not write the value at all.
    EXPECT_FALSE(CustomValues::values().Contains("Multiplayer.Enabled"));
}

TEST_F(MultiplayerTest, MissingPlayerTemplateIsReportedOnce) {
    MakeLead();
    StepFrames(1);
    // Cleared after MakeLead, which builds the lead from this same template. The watcher then
    // finds nothing to spawn from, and over five frames it logs one error instead of one per
    // frame.
    globals->playerPrefab = nullptr;
    Multiplayer::BeginMultiplayer();
    StepFrames(5);
    EXPECT_EQ(Multiplayer::player2Object(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no player template (playerPrefab)"), 1);
}

}  // namespace
