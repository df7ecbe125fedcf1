/*
 * Runs the pause road from button or event to the open menu and back to the running game. The
 * fixture fills the global events, sets up the pause and menu receivers and makes a player; a test
 * then opens either the shipped "GameMenu" scene or, after UseRecordingMenu, a small one whose
 * pages write down their calls. Opening and closing are sequences over several frames that both
 * end with a fade from black, and StepUntilFadedIn waits for that. Along the way the tests watch
 * the open flag, the paused flag and the list of time freezes, which must all be back at rest
 * after a close.
 */
#include "ui/menus/game_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui_world.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/flow/game_time.h"
#include "foundation/flow/quitting.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/custom_values.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "ui/menus/actor_game_menu.h"
#include "ui/menus/game_menu_receiver.h"
#include "ui/menus/pause_receiver.h"

namespace {

using Corvo::Common::GameEvents::GameEventManager;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// Gives the tags in the order GameTime lists the freezes. Tests compare the whole list, so an
// extra freeze or another order fails them.
std::vector<std::string> FreezeTags() {
    std::vector<std::string> tags;
    for (const GameTimeFreeze* freeze : GameTime::timeFreezes()) tags.push_back(freeze->tag());
    return tags;
}

// A page that records what the menu tells it, and may keep the back button for itself.
class RecordingPage : public GameMenuPage {
public:
    void Open() override { calls.push_back("open " + gameObject().name()); }
    void Close() override { calls.push_back("close " + gameObject().name()); }
    void UpdatePage() override { ++updates; }
    bool UsingBackButton() const override { return keepsBack; }

    // Refers to the list in the fixture, which the pages of a menu share; that is how the order of
    // calls between different pages can be checked.
    std::vector<std::string>& calls;
    int updates = 0;
    bool keepsBack = false;
    explicit RecordingPage(std::vector<std::string>& record) : calls(record) {}
};

// The pause road of one player: the pause receiver, the menu receiver, the fast fades, and the
// shipped "GameMenu" scene (or the test's own, with recording pages).
class GameMenuTest : public ui_test::UIWorld {
protected:
    GameMenuTest() {
        globals->pauseGameEvent = Event("PauseGame");
        globals->unpauseGameEvent = Event("UnpauseGame");
        globals->pauseGameTrigger = GameEventTrigger(globals->pauseGameEvent);
        globals->unpauseGameTrigger = GameEventTrigger(globals->unpauseGameEvent);
        // The fade events are what StepUntilFadedIn and the fade counts listen to, so every test
        // that opens a menu depends on these two triggers.
        globals->fadeToBlackFastTrigger = GameEventTrigger(Event("FadeToBlackFast"));
        globals->fadeFromBlackFastTrigger = GameEventTrigger(Event("FadeFromBlackFast"));
        globals->missionQuitCurrentEvent = Event("MissionQuitCurrent");
        globals->closeGameMenuTrigger = GameEventTrigger(Event("CloseGameMenu"));
        unpauses = Count(globals->unpauseGameEvent.Get());
        fadesToBlack = Count(globals->fadeToBlackFastTrigger.gameEventData.Get());
        fadesFromBlack = Count(globals->fadeFromBlackFastTrigger.gameEventData.Get());
        // Called after the global pause and unpause events have been filled in above.
        PauseReceiver::Initialize();

        openMenu = Event("OpenGameMenu");
        engine::GameObject* receiverObject = engine::GameObject::Create("GameMenuReceiver");
        {
            // The receiver gets its event within the same batch that creates it.
            engine::CreationBatch batch(world());
            receiverObject->AddComponent<GameMenuReceiver>()->SetGameEvent(openMenu);
        }
        player = MakePlayer("Jory", [this](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            auto* gameMenu = object.AddComponent<Actor_GameMenu>();
            Actor_GameMenu::Triggers triggers;
            // The same trigger the globals hold, so a press of the button reaches the
            // PauseReceiver just as a direct Invoke of the pause event does.
            triggers.pauseGame = globals->pauseGameTrigger;
            triggers.gameMenu = GameEventTrigger(openMenu);
            gameMenu->SetTriggers(triggers);
            list.push_back(gameMenu);
        });
        StepFrames(1);
    }

    // Replaces the shipped menu with three recording pages, with headers and labels.
    void UseRecordingMenu() {
        // Puts a new builder under the name the receiver loads, so it has to be called before the
        // menu is opened. The builder runs again for each load and adds three more entries to
        // pages; indices 0 to 2 are the pages of the first load.
        runtime->scenes().AddToCatalog("GameMenu", [this](engine::Scene&) {
            engine::GameObject* root = engine::GameObject::Create("Menu");
            GameMenu::Layout layout;
            layout.canvasTransform = root->AddComponent<engine::RectTransform>();
            for (const char* name : {"First", "Second", "Third"}) {
                engine::GameObject* pageObject = engine::GameObject::Create(name);
                pageObject->transform().SetParent(&root->transform(), false);
                auto* page = pageObject->AddComponent<RecordingPage>(calls);
                page->SetPageParent(pageObject->AddComponent<engine::RectTransform>());
                pages.push_back(page);
                layout.pages.push_back(page);
                engine::GameObject* header = engine::GameObject::Create(std::string("Header") + name);
                header->transform().SetParent(&root->transform(), false);
                auto* headerRect = header->AddComponent<engine::RectTransform>();
                // The page is already in the list here, so the first load puts the headers at x =
                // 100, 200 and 300.
                headerRect->SetAnchoredPosition({100.0f * static_cast<float>(pages.size()), 50});
                layout.headerTransforms.push_back(headerRect);
                layout.headerTexts.push_back(header->AddComponent<engine::Label>());
            }
            engine::GameObject* marker = engine::GameObject::Create("Marker");
            marker->transform().SetParent(&root->transform(), false);
            layout.headerSelectionTransform = marker->AddComponent<engine::RectTransform>();
            engine::GameObject* tutorial = engine::GameObject::Create("Tutorial");
            tutorial->transform().SetParent(&root->transform(), false);
            // Starts hidden, so a tutorial that is visible later was shown by the menu.
            tutorial->SetActive(false);
            layout.tutorialRoot = tutorialRoot = tutorial;
            // One scaler on the root and one on the marker; the screen test expects to find
            // exactly these two.
            layout.pagesScaler = root->AddComponent<engine::CanvasScaler>();
            layout.headerScaler = marker->AddComponent<engine::CanvasScaler>();
            layout.resumeEvent = globals->closeGameMenuTrigger.gameEventData.Get();
            root->AddComponent<GameMenu>()->SetLayout(layout);
        });
    }

    GameMenu* Menu() const { return engine::FindObjectOfType<GameMenu>(); }
    // Frames until the opening or closing has run its course (both end with the fade back in).
    void StepUntilFadedIn() {
        // Waits for the count to change, not for a fixed value, so it works for any opening or
        // closing in a test. It has to be called before the fade back in has fired, or it runs
        // into the limit of 100 frames and fails.
        const int before = *fadesFromBlack;
        for (int frame = 0; frame < 100 && *fadesFromBlack == before; ++frame) StepFrames(1);
        ASSERT_GT(*fadesFromBlack, before) << "the sequence never ended";
    }
    // Raises the pause and menu events directly, in the order the pause button leads to, without
    // needing a press. The assertion ends only this helper, not the test.
    void OpenMenu() {
        GameEventManager::Invoke(globals->pauseGameEvent.Get(), GameEventInfo{});
        GameEventManager::Invoke(openMenu, GameEventInfo{});
        StepUntilFadedIn();
        ASSERT_NE(Menu(), nullptr);
    }

    const int *unpauses = nullptr, *fadesToBlack = nullptr, *fadesFromBlack = nullptr;
    GameEventData* openMenu = nullptr;
    ui_test::Player player;
    std::vector<std::string> calls;
    std::vector<RecordingPage*> pages;
    engine::GameObject* tutorialRoot = nullptr;  // of the menu built last
};

// Loads the scene directly, without receiver or fades, and with a menu that has no layout: the
// flag depends on the menu being there and not on its contents.
TEST_F(GameMenuTest, MenuIsOpenExactlyWhileItsSceneIsLoaded) {
    runtime->scenes().AddToCatalog(
        "GameMenu", [](engine::Scene&) { engine::GameObject::Create("Menu")->AddComponent<GameMenu>(); });
    EXPECT_FALSE(GameMenu::open());

    runtime->scenes().LoadSceneImmediate("GameMenu", engine::LoadSceneMode::Additive);
    EXPECT_TRUE(GameMenu::open());

    runtime->scenes().UnloadSceneAsync("GameMenu");
    // The unloading is asynchronous, so the flag is read only after frames have passed.
    StepFrames(2);
    EXPECT_FALSE(GameMenu::open());
}

// Each round has one fade to black for the opening and one for the closing, so the count during an
// opening is 1 in the first round and 3 in the second. The freezes overlap: "Pause" stays
// throughout, while the receiver's own covers only the opening and the closer's only the closing.
TEST_F(GameMenuTest, PauseOpensTheShippedMenuBehindAFadeAndBackClosesItAndResumesTheGame) {
    for (int round = 0; round < 2; ++round) {  // and once more: nothing stays behind from the first
        SCOPED_TRACE(round);
        Tap(player.character->pause);
        StepFrames(1);
        EXPECT_TRUE(PauseReceiver::paused());
        // The flag is already up here, before the fade is over and the menu object is looked for.
        EXPECT_TRUE(GameMenu::open()) << "open from the first frame of the opening";
        EXPECT_EQ(FreezeTags(), (std::vector<std::string>{"Pause", "GameMenuReceiver"}));
        EXPECT_EQ(*fadesToBlack, 2 * round + 1);
        StepUntilFadedIn();
        GameMenu* menu = Menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(Corvo::Common::Utility::SceneTransition::SceneIsLoaded("GameMenu"));
        EXPECT_EQ(menu->currentPageIndex(), GameMenu::kStartPageIndex);
        EXPECT_EQ(menu->input(), player.input);
        EXPECT_EQ(FreezeTags(), std::vector<std::string>{"Pause"});
        // The player's HUD canvas is off while the menu is up and must be back on after the close.
        EXPECT_FALSE(player.canvas->enabled());

        EventRecorder<> closing(menu->closeEvent());
        Tap(player.menu->back);
        EXPECT_EQ(closing.count(), 1u);
        EXPECT_EQ(FreezeTags(), (std::vector<std::string>{"Pause", "GameMenuCloser"}));
        StepUntilFadedIn();
        EXPECT_EQ(Menu(), nullptr);
        EXPECT_FALSE(GameMenu::open());
        EXPECT_FALSE(PauseReceiver::paused());
        EXPECT_FALSE(GameTime::TimeFrozen());
        EXPECT_TRUE(player.canvas->enabled());
        EXPECT_EQ(*unpauses, 2 * round + 2) << "the unpause trigger fires twice per close; once counts";
        StepFrames(1);
    }
}

// The start page is the second, index 1. Two taps left go 1, 0, 2 and one tap right goes from 2
// back to 0, and at each turn the old page is closed before the new one is opened.
TEST_F(GameMenuTest, TheCarouselWrapsAtBothEndsTellingEachPageWhenItComesAndGoes) {
    UseRecordingMenu();
    OpenMenu();
    GameMenu* menu = Menu();
    EXPECT_TRUE(calls.empty()) << "the start page gets no Open";
    Tap(player.menu->tabLeft);
    Tap(player.menu->tabLeft);
    EXPECT_EQ(menu->currentPageIndex(), 2) << "left of the first page is the last";
    Tap(player.menu->tabRight);
    EXPECT_EQ(menu->currentPageIndex(), 0) << "right of the last page is the first";
    EXPECT_EQ(calls, (std::vector<std::string>{"close Second", "open First", "close First", "open Third",
                                               "close Third", "open First"}));

    StepRealSeconds(0.5f);
    const float width = static_cast<float>(engine::Screen::width());
    // Pages rest 1.5 screen widths apart, counted from the current one: with page 0 current they
    // stand at 0, 1.5 and 3 widths. The half second before this lets the slide finish.
    EXPECT_NEAR(pages[0]->pageParent()->anchoredPosition().x, 0, 1);
    EXPECT_NEAR(pages[1]->pageParent()->anchoredPosition().x, 1.5f * width, 1);
    EXPECT_NEAR(pages[2]->pageParent()->anchoredPosition().x, 3 * width, 1);
    EXPECT_GT(pages[0]->updates, 0);
    EXPECT_EQ(engine::FindObjectOfType<GameMenu>()->currentPage(), pages[0]);
}

// The game is paused while the menu is open, so a slide running on game time would not move. Page
// 1 starts in the middle and, with page 2 current, ends at (1 - 2) * 1.5 = -1.5 widths.
TEST_F(GameMenuTest, PagesSlideToTheirPlacesInRealTimeRatherThanJumping) {
    UseRecordingMenu();
    OpenMenu();
    EXPECT_NEAR(pages[1]->pageParent()->anchoredPosition().x, 0, 1);
    Tap(player.menu->tabRight);
    const float width = static_cast<float>(engine::Screen::width());
    const float afterOneFrame = pages[1]->pageParent()->anchoredPosition().x;
    EXPECT_LT(afterOneFrame, 0);
    EXPECT_GT(afterOneFrame, -1.5f * width) << "one frame of a slide, not the whole way";
    StepRealSeconds(0.5f);
    EXPECT_NEAR(pages[1]->pageParent()->anchoredPosition().x, -1.5f * width, 1);
}

TEST_F(GameMenuTest, APageKeepingTheBackButtonAndAPopupOnScreenKeepTheMenuOpen) {
    UseRecordingMenu();
    OpenMenu();
    // Index 1 is the page the menu starts on, so this is the page that gets asked about the back
    // button.
    pages[1]->keepsBack = true;
    Tap(player.menu->back);
    StepRealSeconds(0.5f);
    EXPECT_NE(Menu(), nullptr);

    engine::GameObject* popup = engine::GameObject::Create("QuitConfirm");
    HUD::SetCurrentPopup(popup);
    // The page lets go of the button here, which leaves the popup as the only thing that can hold
    // the menu open.
    pages[1]->keepsBack = false;
    for (Corvo::Common::Input::InputButton* button :
         {&player.menu->back, &player.menu->pause, &player.menu->tabLeft})
        Tap(*button);
    StepRealSeconds(0.5f);
    EXPECT_NE(Menu(), nullptr);
    // No page was closed or opened, so the tab button was ignored as well.
    EXPECT_TRUE(calls.empty());

    // Destroying the popup is enough to free the buttons; nothing has to reset the HUD's current
    // popup.
    engine::DestroyImmediate(popup);
    Tap(player.menu->pause);
    StepUntilFadedIn();
    EXPECT_FALSE(GameMenu::open());
}

// The custom value is a one-time request: the opening that shows the tutorial sets it back to 0,
// so the next opening finds nothing to show.
TEST_F(GameMenuTest, TheTutorialShowsOnTheFirstOpeningAfterItIsAskedForAndConfirmHidesIt) {
    UseRecordingMenu();
    CustomValues::SetCustomValue("GameMenu.Tutorial", 1);
    OpenMenu();
    EXPECT_TRUE(tutorialRoot->activeSelf());
    EXPECT_EQ(CustomValues::GetCustomValue("GameMenu.Tutorial"), 0);
    Tap(player.menu->confirm);
    EXPECT_FALSE(tutorialRoot->activeSelf());

    Tap(player.menu->pause);
    StepUntilFadedIn();
    OpenMenu();
    // The second load has put a new object in tutorialRoot, so this looks at the new menu and not
    // at the tutorial hidden before.
    EXPECT_FALSE(tutorialRoot->activeSelf());
}

struct ScreenCase {
    std::string name;
    int width, height;
    // The expected matchWidthOrHeight: 1 fits the layout to the height, 0 to the width.
    float match;
};

class GameMenuScreenTest : public GameMenuTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(GameMenuScreenTest, BothScalersMatchHeightOnlyOnScreensWiderThanSixteenByNine) {
    UseRecordingMenu();
    // Set before the opening, so the menu meets this resolution from its first frame.
    engine::Screen::SetResolution(GetParam().width, GetParam().height);
    OpenMenu();
    StepFrames(1);
    std::vector<engine::CanvasScaler*> scalers = world().FindObjectsOfType<engine::CanvasScaler>();
    // The count makes sure that the loop below checks both scalers and does not pass on an empty
    // list.
    ASSERT_EQ(scalers.size(), 2u);
    for (const engine::CanvasScaler* scaler : scalers)
        EXPECT_EQ(scaler->matchWidthOrHeight(), GetParam().match);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameMenuScreenTest,
                         ::testing::Values(ScreenCase{"Wide", 2560, 1080, 1},
                                           ScreenCase{"SixteenByNine", 1920, 1080, 0},
                                           ScreenCase{"FourByThree", 1024, 768, 0}),
                         veyran::testing::CaseName());

TEST_F(GameMenuTest, ASecondMenuRequestWhileOpenIsIgnoredAndTheCloseEventsCloseItOnce) {
    UseRecordingMenu();
    OpenMenu();
    GameEventManager::Invoke(openMenu, GameEventInfo{});
    StepRealSeconds(0.5f);
    EXPECT_EQ(world().FindObjectsOfType<GameMenu>().size(), 1u);
    // A second request that was only half ignored could leave a freeze of the receiver behind.
    EXPECT_EQ(FreezeTags(), std::vector<std::string>{"Pause"});

    // Three ways to close follow one another, the close event, a quit mission and the back button,
    // and only the first may raise closeEvent.
    EventRecorder<> closing(Menu()->closeEvent());
    GameEventManager::Invoke(globals->closeGameMenuTrigger.gameEventData.Get(), GameEventInfo{});
    GameEventManager::Invoke(globals->missionQuitCurrentEvent.Get(), GameEventInfo{});
    Tap(player.menu->back);
    EXPECT_EQ(closing.count(), 1u);
    StepUntilFadedIn();
    // Goes on past the end of the closing, so that a second closing sequence would show up in the
    // fade count below.
    StepRealSeconds(0.5f);
    EXPECT_FALSE(GameMenu::open());
    EXPECT_EQ(*fadesFromBlack, 2) << "one opening, one closing";
    EXPECT_FALSE(GameTime::TimeFrozen());

    GameEventManager::Invoke(globals->pauseGameEvent.Get(), GameEventInfo{});
    // This one arrives before a menu has been asked for. The same event is raised again further
    // down with the menu up, where it has to close it.
    GameEventManager::Invoke(globals->missionQuitCurrentEvent.Get(),
                             GameEventInfo{});  // a quit mission closes it too
    GameEventManager::Invoke(openMenu, GameEventInfo{});
    StepUntilFadedIn();
    GameEventManager::Invoke(globals->missionQuitCurrentEvent.Get(), GameEventInfo{});
    StepUntilFadedIn();
    EXPECT_FALSE(GameMenu::open());
}

// Nothing is stepped after the quit event, so both flags have to be cleared while it is being
// raised, without the usual closing sequence.
TEST_F(GameMenuTest, ReturningToTheMainMenuUnpausesAndClearsTheFlag) {
    UseRecordingMenu();
    OpenMenu();
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_FALSE(GameMenu::open());
    EXPECT_FALSE(PauseReceiver::paused());
}

// The sequence must still end with the fade back in when the loaded scene has no GameMenu in it.
// Otherwise the player would be left in front of a black screen with the game paused.
TEST_F(GameMenuTest, AMenuSceneWithoutAMenuIsLoggedAndLeavesTheGameUnpaused) {
    runtime->scenes().AddToCatalog("GameMenu", [](engine::Scene&) {});
    Tap(player.character->pause);
    StepUntilFadedIn();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the scene \"GameMenu\" brought no pause menu"));
    EXPECT_FALSE(GameMenu::open());
    EXPECT_FALSE(PauseReceiver::paused());
    EXPECT_FALSE(GameTime::TimeFrozen());
}

}  // namespace
