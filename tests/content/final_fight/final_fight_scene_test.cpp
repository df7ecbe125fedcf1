// The final fight's arena, played by its shipped script through its three stages.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/bosses/actor_enemy_ai_morvane.h"
#include "combat/bosses/morvane_fight_early_warning_ring.h"
#include "combat/bosses/morvane_fight_music.h"
#include "combat/projectiles/projectile_straight.h"
#include "content/final_fight/final_fight_scene.h"
#include "content/sandbox/sandbox_fixture.h"
#include "engine/audio/audio.h"
#include "engine/runtime/runtime.h"
#include "foundation/gameevents/custom_values.h"

namespace {

using engine::LogLevel;

class FinalFightTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        runtime->Boot("FinalFight");
    }
    // The phase parameter of the fight music that is 1 now; empty when none is.
    std::string MusicPhase() const {
        const auto instances = engine::Audio::InstancesOf(veyran::content::kFinalFightMusic);
        if (instances.empty()) return {};
        std::string on;
        for (const auto& p : instances.back()->parameters)
            if (p.value == 1) on += p.name;
        return on;
    }
};

TEST_F(FinalFightTest, HisScriptPlaysTheFinalFightThroughItsThreeStages) {
    PlayShippedScript("final_fight.input");
    // What the stages show while they run: the music's phase as the pursuit and the first platform
    // fight begin, the warning rings of the bombardment and the stair turrets' shots.
    std::string followPhase, platformPhase;
    size_t mostRings = 0, mostStairShots = 0;
    while (engine::Time::unscaledTime() < 60) {
        StepFrames(1);
        if (followPhase.empty() && IndexOf("MORVANE MOVES") >= 0) followPhase = MusicPhase();
        if (platformPhase.empty() && IndexOf("Morvane turns to fight on the first platform") >= 0)
            platformPhase = MusicPhase();
        mostRings = std::max(mostRings, engine::FindObjectsOfType<MorvaneFight_EarlyWarningRing>().size());
        mostStairShots = std::max(mostStairShots, engine::FindObjectsOfType<Projectile_Straight>().size());
    }
    ExpectLoggedInOrder(
        {// Stage 1: the pursuit and the first platform fight.
         "The final fight: Jory chases Morvane down the road", "MORVANE MOVES",
         "Morvane turns to fight on the first platform", "Morvane is beaten on the first platform",
         // Stage 2: the shield, the crystals and the second platform.
         "Value is correct, update morvane's position", "previouscrystaldestroyedvalue updated: 3",
         "Morvane waits on the second platform", "Morvane is beaten on the second platform",
         // Stage 3: the stairs, the castle and the last fight.
         "Jory is past the stair turrets", "Morvane is waiting for player to enter castle",
         "MORVANEFIGHTBEGINS", "MorvaneDies for good", "Morvane falls: the final fight is won"});
    EXPECT_EQ(log.Count(LogLevel::Message, "Morvane is defeated"), 3) << "a death per stage";
    EXPECT_EQ(CustomValues::GetCustomValue("MorvaneFight_Stage2_CrystalsSmashed"), 3);
    EXPECT_GE(log.Count(LogLevel::Message, "Crystal 3 is defeated"), 1);
    EXPECT_GT(mostRings, 0u);
    EXPECT_GT(mostStairShots, 0u);
    // The last fight's phases: hits above two thirds of his health leave him in A, the rest take
    // him through B to C, the phase he falls in.
    EXPECT_EQ(log.Count(LogLevel::Message, "None!"), 2);
    const auto* morvane = engine::FindObjectOfType<Actor_EnemyAI_Morvane>();
    ASSERT_NE(morvane, nullptr);
    EXPECT_EQ(morvane->stage(), Actor_EnemyAI_Morvane::MorvaneStage::Stage3_Fight_C);
    EXPECT_EQ(followPhase, MorvaneFight_Music::kFollow);
    EXPECT_EQ(platformPhase, MorvaneFight_Music::kPlatformFight);
    EXPECT_EQ(MusicPhase(), MorvaneFight_Music::kFinal);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Logged();
}

}  // namespace
