// The shipped credits reached from the shipped main menu, twice in one run: once left to roll, once
// sped up by holding confirm. Each time the menu comes back at its list, with the world behind it.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scenes/scenes.h"
#include "progression/saving/save_system_fixture.h"
#include "story/activities/cutscenes.h"

namespace {

using engine::LogLevel;

class CreditsSceneTest : public veyran::testing::SaveSystemTest {
protected:
    // Input is queued before booting, so its times count from the start of the run. A failed
    // ASSERT leaves only this helper, not the calling test.
    void Launch(const std::string& text) {
        engine::InputScript script;
        engine::InputScriptError error;
        ASSERT_TRUE(engine::InputScript::Parse(text, "credits", script, error)) << error.Describe();
        engine::Input::PlayScript(std::move(script));
        runtime->Boot("MainMenu");
    }
    // The time is absolute, not a duration, and a moment already passed steps nothing. The
    // half-frame margin absorbs rounding, which could otherwise add a frame.
    void PlayTo(float seconds) {
        while (engine::Time::unscaledTime() < seconds - kFrame / 2) StepFrames(1);
    }
    static bool Loaded(const char* scene) { return engine::Scenes::GetSceneByName(scene) != nullptr; }
    std::string Active() const {
        const engine::Scene* scene = runtime->scenes().activeScene();
        return scene ? scene->name() : "";
    }
    // The credits replace both the menu and the world behind it, so all three scenes are checked
    // along with the cutscene flag.
    void ExpectBackAtTheMenu() {
        EXPECT_FALSE(Loaded("CreditsMenu"));
        EXPECT_TRUE(Loaded("MainMenu"));
        EXPECT_TRUE(Loaded("Overworld"));
        EXPECT_EQ(Active(), "MainMenu");
        EXPECT_FALSE(Cutscenes::inCutscene());
    }
};

TEST_F(CreditsSceneTest, TheCreditsRollFromTheMenuAndBringItBackAtItsListEachTime) {
    // Title, then down from New Game past Options onto Credits; later the same again, holding
    // confirm through the second roll.
    Launch(
        "at 2 tap key Return\nat 2.5 tap key DownArrow\nat 3 tap key DownArrow\nat 3.5 tap key Return\n"
        "at 20 tap key DownArrow\nat 20.5 tap key DownArrow\nat 21 tap key Return\n"
        "at 22 press key Return\nat 23.5 release key Return\n");
    // Just before the Return at 3.5 s, while Credits is selected but not yet entered.
    PlayTo(3.4f);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Main menu: (Continue) New Game Options [Credits] Quit"));

    PlayTo(5);
    EXPECT_TRUE(Loaded("CreditsMenu"));
    EXPECT_FALSE(Loaded("MainMenu"));
    EXPECT_FALSE(Loaded("Overworld"));
    EXPECT_TRUE(Cutscenes::inCutscene());
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Credits: \"Veyran\", made by the Veyran developers"));

    // Entered at about 3.5 s, a 12 s roll ends after 15.5 s, so it is still running here and over
    // by 19.5 s.
    PlayTo(15);
    EXPECT_TRUE(Loaded("CreditsMenu")) << "the whole roll runs while nothing is pressed";
    PlayTo(19.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Credits: over after 12.0 s; back to the main menu"));
    ExpectBackAtTheMenu();
    // The title count stays at 1 while the list count rises, which shows that the return skips the
    // title screen.
    EXPECT_EQ(log.Count(LogLevel::Message, "Main menu: the title screen"), 1);
    EXPECT_EQ(log.Count(LogLevel::Message, "Main menu: the menu list"), 2);

    PlayTo(22);
    EXPECT_TRUE(Loaded("CreditsMenu"));
    // The second roll starts at about 21 s and would last until about 33 s at normal speed. Being
    // back by 24 s is possible only because confirm was held from 22 to 23.5 s.
    PlayTo(24);
    EXPECT_TRUE(log.Contains(LogLevel::Message, ", sped up; back to the main menu"));
    ExpectBackAtTheMenu();
    EXPECT_EQ(log.Count(LogLevel::Message, "Credits: \"Veyran\""), 2);
    EXPECT_EQ(log.Count(LogLevel::Message, "Main menu: the title screen"), 1);
    EXPECT_EQ(log.Count(LogLevel::Message, "Main menu: the menu list"), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
