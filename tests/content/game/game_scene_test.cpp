// The "Game" scene as a player meets it: the lead player's HUD over the forest's story, and a log
// that tells the story rather than tracing the hero's animator.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "presentation/animation/actor_animation.h"
#include "progression/saving/save_system_fixture.h"
#include "support/source_tree.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_coins.h"
#include "ui/hud/hud_minimap.h"
#include "ui/hud/hud_missions.h"
#include "ui/hud/hud_slide_in_alert.h"
#include "ui/hud/minimap.h"

namespace {

using engine::LogLevel;

class GameSceneTest : public veyran::testing::SaveSystemTest {
protected:
    void Launch(const std::string& path, const char* firstScene) {
        engine::InputScript script;
        engine::InputScriptError error;
        ASSERT_TRUE(engine::InputScript::Load(path, script, error)) << error.Describe();
        engine::Input::PlayScript(std::move(script));
        runtime->Boot(firstScene);
    }
    void PlayTo(float seconds) {
        while (engine::Time::unscaledTime() < seconds - kFrame / 2) StepFrames(1);
    }
    // Index of the first log line holding `fragment`, or -1.
    int LineOf(std::string_view fragment) const {
        const auto& entries = log.entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(GameSceneTest, TheLeadPlayersHudShowsTheReminderAndEachMissionBannerOfTheForestStory) {
    Launch(veyran::testing::SourcePath("app/forest_story.input"), "MainMenu");
    PlayTo(20);
    const HUD* hud = HUD::GetHUD(Actor_Player::leadPlayer());
    ASSERT_NE(hud, nullptr) << "the game gives the lead player his HUD";
    EXPECT_NE(hud->GetElement<HUD_SlideInAlert>(), nullptr);
    EXPECT_NE(hud->GetElement<HUD_Missions>(), nullptr);
    EXPECT_NE(hud->GetElement<HUD_Coins>(), nullptr);
    EXPECT_NE(hud->globalHud(), nullptr);
    const HUD_Minimap* minimap = hud->GetElement<HUD_Minimap>();
    ASSERT_NE(minimap, nullptr);
    const int reminder = LineOf("HUD: slide-in alert \"Talk to the people you meet to find missions\"");
    EXPECT_GE(reminder, 0) << "the mission reminder reaches the slide-in alerts before the errand";

    // The camp up the road is on the minimap from the first change of its markers on, held at the rim
    // while the hero is far off; every marker registered on the way has its icon.
    size_t mostIcons = 0;
    bool iconPerMarker = true;
    while (engine::Time::unscaledTime() < 49 - kFrame / 2) {
        StepFrames(1);
        mostIcons = std::max(mostIcons, minimap->icons().size());
        iconPerMarker = iconPerMarker && minimap->icons().size() == Minimap::markers().size();
    }
    EXPECT_GE(mostIcons, 1u);
    EXPECT_TRUE(iconPerMarker);
    const int given = LineOf("HUD: mission banner \"Mission given\"");
    const int started = LineOf("HUD: mission banner \"Mission started\": \"Clear the forest camp\"");
    const int coins = LineOf("HUD: the coin counter slides in showing 30 coins");
    const int complete = LineOf("HUD: mission banner \"Mission complete\": \"Clear the forest camp\"");
    EXPECT_LT(reminder, given);
    EXPECT_LT(given, started);
    EXPECT_LT(started, coins);
    EXPECT_LT(coins, complete);
    EXPECT_EQ(log.Count(LogLevel::Message, "HUD: mission banner"), 3) << "one line per banner shown";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GameSceneTest, JoryIsAnimatedButTheLogTellsNoPeriodicTraceOfHisAnimator) {
    Launch(veyran::testing::SourcePath("app/forest_story.input"), "MainMenu");
    PlayTo(23.5f);  // walking up the road to the ranger
    const Actor* lead = Actor_Player::leadPlayer();
    ASSERT_NE(lead, nullptr);
    const Actor_Animation* animation = lead->GetBehaviour<Actor_Animation>();
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(animation->animator(), nullptr);
    EXPECT_GT(animation->animator()->GetFloat("MoveSpeed"), 0.5f);

    PlayTo(49);  // the camp fought off, in his combat stance
    EXPECT_EQ(log.Count(LogLevel::Message, "Jory moves: "), 0);
    EXPECT_EQ(log.Count(LogLevel::Message, "Jory stands ready: "), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Jory locks on to "));
}

}  // namespace
