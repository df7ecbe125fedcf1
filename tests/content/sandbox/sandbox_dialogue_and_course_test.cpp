#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_player.h"
#include "progression/economy/consumables.h"
#include "progression/economy/inventory.h"
#include "progression/economy/item_data.h"
#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

// The shipped walk from the forest clearing: the Warden's conversation with `answer` typed at his
// question, the two lanterns, on up the road through the checkpoint course, and the fight with the
// grunt camp at the end of the walk.
std::string Script(const std::string& answer) {
    return "at 17    press key W\n"
           "at 18.75 release key W\n"
           "at 19.3  tap key E\n"
           "at 22.5  tap key Return\n" +
           answer +
           "at 23.6  tap key Return\n"
           "at 26.0  tap key Return\n"
           "at 26.2  mouse-move -112 0\n"
           "at 26.5  press key W\n"
           "at 31.0  release key W\n"
           "at 31.6  tap key E\n"
           "at 32.4  press key W\n"
           "at 37.0  release key W\n"
           "at 37.6  tap key E\n"
           "at 38.4  press key W\n"
           "at 63    release key W\n"
           // The grunts he woke on the way catch him up: two light blows, then a heavy one, and again.
           "at 63.6  tap mouse left\n"
           "at 64.0  tap mouse left\n"
           "at 65.2  tap mouse right\n"
           "at 66.6  tap mouse left\n"
           "at 67.0  tap mouse left\n"
           "at 68.2  tap mouse right\n"
           "at 69.6  tap mouse left\n"
           "at 70.0  tap mouse left\n"
           "at 71.2  tap mouse right\n"
           // The camp's popup: yes; then the pause menu, two pages on, one back, and back to the game.
           "at 74.6  tap key Return\n"
           "at 76.0  tap key Escape\n"
           "at 77.0  tap key E\n"
           "at 77.6  tap key E\n"
           "at 78.2  tap key Q\n"
           "at 79.0  tap key Backspace\n";
}

class SandboxDialogueAndCourseTest : public sandbox_test::SandboxTest {
protected:
    void PlayTo(const std::string& text, float seconds) {
        engine::InputScript script;
        engine::InputScriptError error;
        ASSERT_TRUE(engine::InputScript::Parse(text, "test", script, error));
        engine::Input::PlayScript(std::move(script));
        while (engine::Time::unscaledTime() < seconds - kFrame / 2) StepFrames(1);
    }
    std::string Logged() const {
        std::string all;
        for (const engine::LogEntry& entry : log.entries()) all += entry.text + "\n";
        return all;
    }
};

TEST_F(SandboxDialogueAndCourseTest, TheWalkFromTheWardenToTheCampAndItsRewardPlaysOut) {
    PlayTo(Script("at 23.2  tap key S\n"), 85);
    const std::string logged = Logged();
    // Half a second in, the greeting has typed out only in part; by 21.5 s in full.
    EXPECT_TRUE(
        log.Contains(LogLevel::Message, "Dialogue box: Warden: \"The road lan\" (12 of 51 characters)"))
        << logged;
    EXPECT_TRUE(
        log.Contains(LogLevel::Message,
                     "Dialogue box: Warden: \"The road lanterns went out in the storm last night.\" (51 "
                     "of 51 characters)"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Dialogue box: answers \"Not now\", [\"I will\"]"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Dialogue box: hidden"));

    // Hidden while the conversation holds the game; then, facing the Warden, the lantern is off to the
    // side (an edge arrow); walking up the road it is ahead; the complete errand leaves no marker.
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Waypoints: hidden"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Waypoints: edge arrow at (-200, "))
        << logged;  // to his left
    EXPECT_EQ(log.Count(LogLevel::Message, "Waypoints: on screen"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Waypoints: no marker"));

    // The objectives box follows the errand's steps and goes with it.
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Objectives box: [ ] \"Light the lanterns (0/1)\""));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Objectives box: [ ] \"Light the lanterns (1/2)\""));
    EXPECT_EQ(log.Count(LogLevel::Message, "Objectives box: hidden"), 2);  // before and after

    EXPECT_TRUE(log.Contains(LogLevel::Message, "Checkpoint \"Road checkpoint\" reached"));
    EXPECT_EQ(log.Count(LogLevel::Message, "Jory runs into the death box \"Rockfall\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Message, "Respawned at checkpoint \"Road checkpoint\""), 1);
    const Actor* lead = Actor_Player::leadPlayer();
    ASSERT_NE(lead, nullptr);
    const float z = lead->transform().position().z;
    EXPECT_GT(z, 180.0f);
    EXPECT_LT(z, 200.0f) << "sent back from the death box and not through it again";

    // The camp his first pass woke: every grunt aggroes and swings, and his combos, the lock-on
    // turning him to them, fell them all; each drops its gems and goes.
    EXPECT_EQ(log.Count(LogLevel::Message, "aggroes on Jory"), 3);
    EXPECT_GE(log.Count(LogLevel::Message, "swings at"), 1);
    EXPECT_GE(log.Count(LogLevel::Message, "Jory locks on to "), 2);  // a new target once one falls
    for (const char* grunt : {"Left Grunt", "Middle Grunt", "Right Grunt"})
        EXPECT_EQ(log.Count(LogLevel::Message, std::string(grunt) + " is defeated"), 1) << grunt;
    EXPECT_EQ(log.Count(LogLevel::Message, "A gem drops at"), 6);
    EXPECT_EQ(log.Count(LogLevel::Message, "The grunt camp is defeated"), 1);

    // Its reward reaches the purse and the pack; the popup's yes uses and spends the boost, which
    // runs on after the pause menu was opened, paged and closed.
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Purse: nothing saved yet; it starts empty"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Purse: 25 coins gained, 25 in all"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Inventory: Power boost x1, Gem x1"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Popup: \"Use the power boost now?\""));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Popup answered: yes, the power boost is used"));
    EXPECT_EQ(Inventory::ItemCount(GlobalReferences::instance()->powerConsumableItem.Get()), 0);
    EXPECT_EQ(Inventory::ItemCount(engine::Assets::Find<ItemData>("Items/Gem")), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Game menu: open on the page \"Forms\"; paused true"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Game menu: the page \"Stats\""));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Game menu: closed; paused false"));
    EXPECT_GT(Consumables::powerStrength(), 0);
    EXPECT_GE(log.Count(LogLevel::Message, "Power boost: "), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << logged;
}

TEST_F(SandboxDialogueAndCourseTest, TheFirstAnswerIsHighlightedAndRefusingLeavesNoWaypoint) {
    PlayTo(Script(""), 30);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Dialogue box: answers [\"Not now\"], \"I will\""))
        << Logged();
    EXPECT_FALSE(log.Contains(LogLevel::Message, "Waypoints: edge arrow"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Waypoints: no marker"));
}

}  // namespace
