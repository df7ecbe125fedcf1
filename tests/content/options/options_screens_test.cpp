// The shipped options screens: app/options.input changes the language and a volume on the main
// menu's options and a volume on the pause menu's, and a second launch on the same save folder
// finds all three; the same screens driven with a pad.

#include <gtest/gtest.h>

#include <string>

#include "../sandbox/sandbox_fixture.h"
#include "foundation/localisation/lingva.h"
#include "ui/menus/game_menu.h"
#include "ui/options/settings.h"

namespace {

using Corvo::Lingva::Lingva;
using Corvo::Lingva::LingvaLanguage;
using engine::LogLevel;

class OptionsScreensTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void LaunchShipped() {
        PlayShippedScript("options.input");
        runtime->Boot("MainMenu");
    }
    void Launch(const std::string& text) {
        veyran::testing::PlayScriptText(text, "options");
        runtime->Boot("MainMenu");
    }
    // The second launch: through the title screen onto Continue, then down twice to the options.
    static constexpr const char* kOpenOptionsOverASave =
        "at 2 tap key Return\nat 3 tap key DownArrow\nat 3.5 tap key DownArrow\nat 4 tap key Return\n"
        "at 4.5 tap key Return\n";
};

TEST_F(OptionsScreensTest, TheLanguageAndTheVolumesSetInBothOptionsScreensOutliveARestart) {
    LaunchShipped();
    PlayTo(9);
    ExpectLoggedInOrder({"Main menu: the options screen", "Options: [General]",
                         "Options: General > [Language]", "Options: Language Français", "Options: [General]",
                         "Options: [Audio]", "Options: Audio > [Music]", "Options: Music 8",
                         "Options: [Audio]", "Main menu: the menu list"});
    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::French);
    EXPECT_EQ(Settings::musicVolume(), 8);
    EXPECT_TRUE(SaveFiles().count("saving.slot1.options.sav")) << "backing out of the rows stores them";

    PlayTo(31.2f);
    ASSERT_TRUE(GameMenu::open());
    ExpectLoggedInOrder(
        {"Options: [General]", "Options: [Audio]", "Options: Audio > [Effects]", "Options: Effects 8"});
    PlayTo(31.7f);
    EXPECT_TRUE(GameMenu::open()) << "back on the rows leaves them, not the menu";
    PlayTo(34);
    EXPECT_FALSE(GameMenu::open());
    EXPECT_EQ(Settings::soundFXVolume(), 8);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    Relaunch();
    log.Clear();
    Launch(kOpenOptionsOverASave);
    PlayTo(6);
    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::French);
    EXPECT_EQ(Settings::musicVolume(), 8);
    EXPECT_EQ(Settings::soundFXVolume(), 8);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Choosing Lang Assign: French"));
    ExpectLoggedInOrder({"Main menu: the options screen", "Options: Language Français", "Options: [General]",
                         "Options: General > [Language]"});
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Options: Music 8"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Options: Effects 8"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A pad takes the same roads: the stick's directions and the face buttons (A confirm, B back).
TEST_F(OptionsScreensTest, APadEntersAndLeavesTheMainMenusOptionsAndItsSubPages) {
    Launch(
        "at 0 connect 0\n"
        "at 2 tap pad 0 A\nat 3 tap pad 0 DPadDown\nat 3.5 tap pad 0 A\n"                // the options screen
        "at 4 tap pad 0 DPadDown\nat 4.5 tap pad 0 DPadDown\nat 5 tap pad 0 DPadDown\n"  // Audio
        "at 5.5 tap pad 0 A\nat 6 tap pad 0 DPadDown\nat 6.5 tap pad 0 DPadLeft\n"       // effects 9 -> 8
        "at 7 tap pad 0 B\nat 7.5 tap pad 0 DPadUp\nat 7.8 tap pad 0 DPadUp\nat 8.1 tap pad 0 DPadUp\n"  // General
        "at 8.5 tap pad 0 A\nat 9 tap pad 0 DPadUp\nat 9.5 tap pad 0 A\n"  // its last row: the controller
                                                                           // layout
        "at 10 tap pad 0 B\nat 10.5 tap pad 0 B\n");  // out of the layout onto the list; the menu list
    PlayTo(11);
    ExpectLoggedInOrder({"Main menu: the options screen", "Options: [Audio]", "Options: Audio > [Effects]",
                         "Options: Effects 8", "Options: [Audio]", "Options: [General]",
                         "Options: General > [Language]", "Options: General > [Controller]",
                         "Options: Controller > [Back]", "Options: [General]", "Main menu: the menu list"});
    EXPECT_EQ(Settings::soundFXVolume(), 8);
    EXPECT_TRUE(SaveFiles().count("saving.slot1.options.sav"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
