/*
 * Runs the main menu in a booted runtime: button presses and stepped frames go in, and the menu's
 * mode, selection, sent events and loaded scenes are checked. A test calls Launch first, which
 * prepares the save file, platform and events and then boots the scene; OpenMenu gets past the
 * title screen, and Select and Tap act on the list. BuildMenu runs whenever the menu scene is
 * built and points the fixture at the new objects. Leaving the menu takes time, so those tests
 * step until the transition has ended before they look at the scenes.
 */
#include "ui/frontend/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scenes/scenes.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/input/actor_input.h"
#include "progression/platform/platform.h"
#include "progression/saving/load_slot_receiver.h"
#include "progression/saving/save_system_fixture.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "ui/hud/hud_global_platform.h"
#include "ui/hud/hud_platform_popup_controller.h"
#include "ui/hud/hud_popup.h"
#include "ui/options/settings.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using Corvo::Common::Utility::SceneTransition;
using Corvo::Common::Utility::SceneTransitionRequest;
using engine::RuntimePlatform;
using MenuMode = MainMenu::MenuMode;
using Button = Corvo::Common::Input::InputButton InputSystem_Menu::*;

// Positions in the menu's button list. Index 2, the options, is written as a plain number below.
// Quit comes last, so dropping it off the desktop leaves the other positions as they are.
constexpr int kContinue = 0, kNewGame = 1, kCredits = 3, kQuit = 4;

// Counts the sends of one game event.
struct EventCount {
    // The listener captures this, so a counter must stay where it was made and must not be copied
    // or moved. The fixture holds its own behind unique_ptr, which also lets Launch create them
    // once the events exist.
    explicit EventCount(GameEventData* event) {
        GameEventManager::AddListener(event, [this](const GameEventInfo&) { ++count; });
    }
    int count = 0;
};

// Permission is a plain field read at each call, so a test can change it after the platform has
// taken the object. A change of user is counted, not carried out.
class FakeEngagement : public Corvo::Common::Platform::PlatformUserEngagement {
public:
    bool CanChangeUserMidGame() override { return canChange; }
    void ChangeUser() override { ++changes; }
    bool canChange = false;
    int changes = 0;
};

// The shipped start-up with a menu scene of the test's own: five buttons (four off the desktop), a
// profile, its three canvases and fade triggers of its own; "Overworld" stands behind it, and the
// scenes the roads lead to are empty.
class MainMenuTest : public veyran::testing::SaveSystemTest {
protected:
    // The order counts: save file, platform, profile and events must be in place before Boot,
    // because BuildMenu puts the profile and events into the layout and the menu looks for a save
    // as it starts.
    void Launch(bool savedGame, RuntimePlatform platform = RuntimePlatform::LinuxDesktop) {
        if (savedGame) {
            std::filesystem::create_directories(folder / "Save");
            // The same slot name and text that the first test passes to backEnd().Save, here put
            // on disk before the back end is asked.
            std::ofstream(folder / "Save" / "slot.sav") << "saving.slots.slot1";
        }
        engine::Input::SetPlatform(platform);
        profile = engine::Assets::Create<engine::PostProcessProfile>("MenuProfile");
        profile->AddSettings<engine::ColorGrading>();
        profile->AddSettings<engine::DepthOfField>();
        fadeToBlack = engine::Assets::Create<GameEventData>("MenuFadeToBlack");
        fadeFromBlack = engine::Assets::Create<GameEventData>("MenuFadeFromBlack");
        confirmed = engine::Assets::Create<GameEventData>("NewGameConfirmed");
        // The lambda captures the fixture, so a reload of the scene runs BuildMenu again and
        // replaces menu, input, images and the rest with the new objects.
        runtime->scenes().AddToCatalog("MainMenu", [this](engine::Scene&) { BuildMenu(); });
        for (const char* name : {"Overworld", "Game", "Cinematic", "CreditsMenu"})
            runtime->scenes().AddToCatalog(name, [](engine::Scene&) {});
        runtime->Boot("MainMenu");
        // The world is brought in by a transition of its own with only loadScenes filled in, so
        // the menu scene stays loaded. The frames after it give the transition time to finish.
        SceneTransitionRequest world;
        world.loadScenes = {"Overworld"};
        SceneTransition::Transition(world);
        StepFrames(3);
        // Made after the start-up frames, so fades sent before this point are not in the counts.
        toBlack = std::make_unique<EventCount>(fadeToBlack);
        fromBlack = std::make_unique<EventCount>(fadeFromBlack);
    }

    void BuildMenu() {
        // The batch stays open until the function returns, so the layout, the receiver's event and
        // its menu are all set before it closes. Keep new setters inside it.
        engine::CreationBatch batch(engine::Runtime::Current().world());
        engine::GameObject* root = engine::GameObject::Create("Main menu");
        MainMenu::Layout layout;
        layout.titleScreenCanvas = engine::GameObject::Create("Title");
        layout.mainMenuCanvas = engine::GameObject::Create("Menu");
        layout.optionsMenuCanvas = engine::GameObject::Create("Options");
        layout.inputSystem = input = root->AddComponent<InputSystem_Menu>();
        // The two lists are filled in step: entry i of both belongs to the button that menuIndex
        // calls i. Five are made on every platform, and the menu decides how many of them count.
        for (int i = 0; i < 5; ++i) {
            layout.images.push_back(engine::GameObject::Create("Button")->AddComponent<engine::Image>());
            layout.imageSelectors.push_back(engine::GameObject::Create("Frame"));
        }
        layout.quitButton = engine::GameObject::Create("Quit");
        layout.versionNumberText = root->AddComponent<engine::Label>();
        layout.fadeToBlackTrigger = GameEventTrigger(fadeToBlack);
        layout.fadeFromBlackTrigger = GameEventTrigger(fadeFromBlack);
        layout.profiles = {profile};
        layout.buttonList = engine::GameObject::Create("Buttons")->AddComponent<OffsetGridLayoutGroup>();
        menu = root->AddComponent<MainMenu>();
        menu->SetLayout(layout);
        images = layout.images;
        buttonList = layout.buttonList;
        quitButton = layout.quitButton;
        // The road from the confirmation back to the menu: when confirmed is sent, this receiver
        // has the menu start the new game.
        auto* receiver = root->AddComponent<EventReceiver_StartNewGame>();
        receiver->SetGameEvent(confirmed);
        receiver->SetMainMenu(menu);
    }

    // A press as a poller would report it: down for one frame, then up.
    void Tap(Button button) {
        (menu->inputSystem()->*button).UpdateButton(true);
        // The menu sees the press in this frame. The release gets a frame too, so two taps of one
        // button are two presses, and a tap costs two frames of game time.
        StepFrames(1);
        (menu->inputSystem()->*button).UpdateButton(false);
        StepFrames(1);
    }
    // Past the input delay and the title screen, onto the menu list.
    void OpenMenu() {
        // The extra tenth of a second puts the tap clearly after the delay; a confirm inside it
        // would be ignored and the title would stay.
        StepSeconds(MainMenu::kInputDelay + 0.1f);
        Tap(&InputSystem_Menu::confirm);
        // A failed ASSERT leaves only this helper, not the test that called it, so later checks
        // may fail as well.
        ASSERT_EQ(menu->menuMode(), MenuMode::MainMenu);
    }
    // Goes downwards only, for at most eight taps, which is more than a full round of five
    // buttons. From kNewGame to kQuit takes three: 2, 3, 4. An index that cannot be reached, such
    // as kContinue without a save, ends in the assert and not in an endless loop.
    void Select(int index) {
        for (int guard = 0; guard < 8 && menu->menuIndex() != index; ++guard)
            Tap(&InputSystem_Menu::moveDown);
        ASSERT_EQ(menu->menuIndex(), index);
    }
    // True for a scene that is loaded, whether or not it is the active one; Active tells which
    // that is.
    static bool Loaded(const char* scene) { return engine::Scenes::GetSceneByName(scene) != nullptr; }
    std::string Active() const {
        const engine::Scene* scene = runtime->scenes().activeScene();
        return scene ? scene->name() : "";
    }
    // Steps the whole time given, even if the transition ends sooner, and then asserts that it is
    // over. The default leaves room for the one-second fade before the game or the intro; roads
    // without that fade pass 1.
    void StepUntilIdle(float seconds = 3) {
        StepSeconds(seconds);
        ASSERT_FALSE(SceneTransition::transitioning());
    }

    // Filled by BuildMenu, so they are null before Launch, change with a reload and must not be
    // used once the menu scene has been unloaded.
    MainMenu* menu = nullptr;
    InputSystem_Menu* input = nullptr;
    std::vector<engine::Image*> images;
    OffsetGridLayoutGroup* buttonList = nullptr;
    engine::GameObject* quitButton = nullptr;
    engine::PostProcessProfile* profile = nullptr;
    GameEventData* fadeToBlack = nullptr;
    GameEventData* fadeFromBlack = nullptr;
    GameEventData* confirmed = nullptr;
    std::unique_ptr<EventCount> toBlack, fromBlack;
};

TEST_F(MainMenuTest, ContinueIsOfferedOnlyWhileTheBackEndHoldsASavedGame) {
    Launch(false);
    OpenMenu();
    EXPECT_FALSE(menu->canContinue());
    EXPECT_EQ(menu->menuIndex(), kNewGame);
    // Half grey and half transparent marks a Continue that cannot be used; full white, checked
    // further down, marks one that can.
    EXPECT_EQ(images[0]->color(), engine::Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Continue cannot be reached, nor chosen by confirm when the selection is elsewhere.
    Tap(&InputSystem_Menu::moveUp);
    // One step up from index 1 would land on 0. Continue is unusable, so the move carries on round
    // the end of the list to 4.
    EXPECT_EQ(menu->menuIndex(), kQuit);

    // A game saved meanwhile shows at once; and gone again, the selection leaves Continue.
    backEnd().Save("slot", "saving.slots.slot1");
    // One frame is enough, because the menu asks the back end again while it runs and does not
    // rely on what it found at start-up.
    StepFrames(1);
    EXPECT_TRUE(menu->canContinue());
    EXPECT_EQ(images[0]->color(), engine::Color(1, 1, 1, 1));
    Select(kContinue);
    // The save goes while Continue is selected, so the menu has to move the selection itself, with
    // no press: from 0 to the first usable button, 1.
    backEnd().Delete("slot");
    StepFrames(1);
    EXPECT_FALSE(menu->canContinue());
    EXPECT_EQ(menu->menuIndex(), kNewGame);
}

// The wrap from the last button down passes over a Continue it cannot use in the frame of the press
// itself: the selection never rests on it, not even for the frame before the next check of the save.
TEST_F(MainMenuTest, WrappingDownWithoutASaveNeverRestsOnContinueEvenForAFrame) {
    Launch(false);
    OpenMenu();
    Select(kQuit);
    // Driven by hand and not by Tap, whose second frame would hide a selection that rested on
    // index 0 for a single frame.
    menu->inputSystem()->moveDown.UpdateButton(true);
    StepFrames(1);
    EXPECT_EQ(menu->menuIndex(), kNewGame);
    // The selected button has its image switched off in favour of its frame, so an active image 0
    // means that Continue is not drawn as selected.
    EXPECT_TRUE(images[0]->gameObject().activeSelf()) << "Continue's frame is not shown";
    menu->inputSystem()->moveDown.UpdateButton(false);
    StepFrames(1);
    EXPECT_EQ(menu->menuIndex(), kNewGame);
}

TEST_F(MainMenuTest, WithASavedGameTheSelectionStartsOnContinue) {
    Launch(true);
    OpenMenu();
    EXPECT_TRUE(menu->canContinue());
    EXPECT_EQ(menu->menuIndex(), kContinue);
    EXPECT_EQ(images[0]->color(), engine::Color(1, 1, 1, 1));
}

// One walk through the list. The start depends on savedGame, index 0 with a save and 1 without, so
// the same moves can end in different places.
struct NavigationCase {
    std::string name;
    RuntimePlatform platform;
    bool savedGame;
    std::string moves;  // d down, u up
    int index;          // where the selection ends
};
using veyran::testing::PrintTo;

class MainMenuNavigationTest : public MainMenuTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(MainMenuNavigationTest, MovesWrapAndSkipContinueWithoutASave) {
    const NavigationCase& c = GetParam();
    Launch(c.savedGame, c.platform);
    OpenMenu();
    for (char move : c.moves) Tap(move == 'd' ? &InputSystem_Menu::moveDown : &InputSystem_Menu::moveUp);
    EXPECT_EQ(menu->menuIndex(), c.index);
    // The selected button shows its frame instead of its image and grows; the rest stand at 1.
    StepFrames(30);
    // Runs to actionCount and not to images.size(): off the desktop a fifth image exists, but it
    // is not one of the menu's choices.
    for (int i = 0; i < menu->actionCount(); ++i) {
        const bool selected = i == c.index;
        EXPECT_EQ(images[i]->gameObject().activeSelf(), !selected) << i;
        EXPECT_NEAR(images[i]->transform().localScale().x, selected ? MainMenu::kSelectedScale : 1, 1e-3)
            << i;
    }
}

// Worked through: on the desktop without a save, "dddd" goes from 1 to 2, 3, 4 and then over 0 to
// 1. With a save, "ddddd" goes from 0 through 1, 2, 3 and 4 back to 0. A phone has no index 4, so
// "ddd" without a save goes 2, 3, 1, and "u" from 1 ends on 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainMenuNavigationTest,
    ::testing::Values(NavigationCase{"DesktopNoSaveDownFromQuitWrapsToNewGame", RuntimePlatform::LinuxDesktop,
                                     false, "dddd", kNewGame},
                      NavigationCase{"DesktopNoSaveUpFromNewGameWrapsToQuit", RuntimePlatform::LinuxDesktop,
                                     false, "u", kQuit},
                      NavigationCase{"DesktopSaveDownFromQuitWrapsToContinue", RuntimePlatform::LinuxDesktop,
                                     true, "ddddd", kContinue},
                      NavigationCase{"DesktopSaveUpFromContinueWrapsToQuit", RuntimePlatform::WindowsDesktop,
                                     true, "u", kQuit},
                      NavigationCase{"PhoneNoSaveDownFromCreditsWrapsToNewGame",
                                     RuntimePlatform::AndroidPhone, false, "ddd", kNewGame},
                      NavigationCase{"PhoneSaveDownFromCreditsWrapsToContinue", RuntimePlatform::IPhone, true,
                                     "dddd", kContinue},
                      NavigationCase{"PhoneNoSaveUpFromNewGameWrapsToCredits", RuntimePlatform::AndroidPhone,
                                     false, "u", kCredits}),
    veyran::testing::CaseName());

TEST_F(MainMenuTest, OffTheDesktopThereIsNoQuitAndTheButtonsCloseUp) {
    Launch(false, RuntimePlatform::Switch);
    // BuildMenu handed over five images here too. The menu itself counts one action fewer, hides
    // the quit object and sets the list's spacing and padding.
    EXPECT_EQ(menu->actionCount(), 4);
    EXPECT_FALSE(quitButton->activeSelf());
    EXPECT_EQ(buttonList->spacing(), engine::Vector2(0, 10));
    EXPECT_EQ(buttonList->padding().top, 15);
}

TEST_F(MainMenuTest, NoInputCountsDuringTheDelayAfterLoadingNorDuringAPause) {
    Launch(false);
    // These steps rest on the length of kInputDelay: it must outlast the start-up frames, this
    // second and the two frames of the tap, and be over once another half second has passed.
    StepSeconds(1.0f);
    Tap(&InputSystem_Menu::confirm);
    EXPECT_EQ(menu->menuMode(), MenuMode::TitleScreen);
    EXPECT_FALSE(menu->CanUseMenu());
    EXPECT_FALSE(menu->fadedFromBlack());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    StepSeconds(0.5f);
    EXPECT_TRUE(menu->CanUseMenu());
    EXPECT_TRUE(menu->fadedFromBlack());
    Tap(&InputSystem_Menu::confirm);
    EXPECT_EQ(menu->menuMode(), MenuMode::MainMenu);

    // A press during the pause is dropped, not kept for later: after the pause one tap moves the
    // selection from 1 to 2, where a stored press would have brought it to 3.
    menu->PauseInput(1);
    Tap(&InputSystem_Menu::moveDown);
    EXPECT_EQ(menu->menuIndex(), kNewGame);
    StepSeconds(1);
    Tap(&InputSystem_Menu::moveDown);
    EXPECT_EQ(menu->menuIndex(), 2);
}

// The platform popup host as the persistent scene holds it, showing a one-button message.
TEST_F(MainMenuTest, NoInputCountsWhileAPlatformPopupShows) {
    Launch(false);
    OpenMenu();
    auto* show = engine::Assets::Create<GameEventData>("ShowPlatformPopup");
    // The host's actor carries an InputSystem_Menu of its own. The taps below go to the menu's
    // one, so they show that the menu itself refuses input while the popup is up.
    auto* actorPrefab = engine::Assets::Create<engine::Prefab>("HostActor", [](engine::GameObject& root) {
        auto* actor = root.AddComponent<Actor>();
        auto* hostInput = root.AddComponent<Actor_Input>();
        hostInput->SetInputSystems(root.AddComponent<InputSystem_Character>(),
                                   root.AddComponent<InputSystem_Menu>());
        actor->SetActorBehaviours({hostInput});
    });
    auto* message = engine::Assets::Create<engine::Prefab>(
        "Message", [](engine::GameObject& root) { root.AddComponent<HUD_Popup>(); });
    {
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create("PlatformHUD");
        auto* host = object->AddComponent<HUD_GlobalPlatform>();
        host->SetActorPrefab(actorPrefab);
        auto* controller = object->AddComponent<HUD_PlatformPopupController>();
        controller->SetHud(host);
        controller->SetShowPopupEvent(show);
    }
    EXPECT_TRUE(menu->CanUseMenu()) << "a host without a popup stops nothing";

    GameEventTrigger ask(show);
    // The event carries the prefab of the popup as an object under the key "Prefab"; the
    // controller shows what it finds there.
    ask.objects.push_back({"Prefab", message});
    ask.Trigger(false);
    ASSERT_TRUE(HUD_PlatformPopupController::HasCurrentPopup());
    EXPECT_FALSE(menu->CanUseMenu());
    Tap(&InputSystem_Menu::moveDown);
    EXPECT_EQ(menu->menuIndex(), kNewGame);
    Tap(&InputSystem_Menu::confirm);
    // Waits beyond kLeaveDelay, so a game started by that confirm would have had the time to send
    // its fade and load the intro. An earlier check could pass too soon.
    StepSeconds(MainMenu::kLeaveDelay + 0.5f);
    EXPECT_EQ(toBlack->count, 0) << "the press that answers the popup starts no game";
    EXPECT_FALSE(Loaded("Cinematic"));

    HUD_PlatformPopupController::DismissCurrentPopup();
    // The popup is given time to go before the menu is asked again. The single tap after that
    // moves from 1 to 2, so the presses made under the popup were not saved up.
    StepSeconds(0.6f);
    ASSERT_FALSE(HUD_PlatformPopupController::HasCurrentPopup());
    EXPECT_TRUE(menu->CanUseMenu());
    Tap(&InputSystem_Menu::moveDown);
    EXPECT_EQ(menu->menuIndex(), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

struct BrightnessCase {
    int brightness;
    float exposure;
};
// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in its
// output, so it has to stay in the namespace of BrightnessCase.
void PrintTo(const BrightnessCase& c, std::ostream* os) {
    *os << "brightness " << c.brightness << " -> exposure " << c.exposure;
}
class MainMenuBrightnessTest : public MainMenuTest, public ::testing::WithParamInterface<BrightnessCase> {};

TEST_P(MainMenuBrightnessTest, BrightnessDrivesThePostExposureAndDepthOfFieldIsOff) {
    Launch(false);
    // Changed after the menu is up, so the exposure must follow the setting while the menu runs,
    // within one frame, and not only at start-up.
    Settings::SetBrightness(GetParam().brightness);
    StepFrames(1);
    EXPECT_NEAR(profile->GetSetting<engine::ColorGrading>()->postExposure, GetParam().exposure, 1e-5);
    EXPECT_FALSE(profile->GetSetting<engine::DepthOfField>()->enabled);
}

// The values lie on two straight lines that meet at brightness 4, where the exposure is 0. Below
// it a step is worth 0.1875, so 2 gives -2 * 0.1875 = -0.375; above it a step is worth 0.2, so 9
// gives 5 * 0.2 = 1.
INSTANTIATE_TEST_SUITE_P(Cases, MainMenuBrightnessTest,
                         ::testing::Values(BrightnessCase{0, -0.75f}, BrightnessCase{2, -0.375f},
                                           BrightnessCase{4, 0}, BrightnessCase{5, 0.2f},
                                           BrightnessCase{9, 1}));

// A console's title screen holds until the user's stored data has come in. The only back end built
// is the desktop one, whose user data never comes on a console: no press gets past the title.
TEST_F(MainMenuTest, OnAConsoleTheTitleScreenWaitsForTheUsersData) {
    Launch(false, RuntimePlatform::XboxOne);
    // Past the input delay, so the delay cannot be what holds the title screen in this test.
    StepSeconds(MainMenu::kInputDelay + 0.1f);
    ASSERT_FALSE(Corvo::Common::Platform::Platform::serialization()->userDataLoaded());
    Tap(&InputSystem_Menu::confirm);
    Tap(&InputSystem_Menu::pause);
    EXPECT_EQ(menu->menuMode(), MenuMode::TitleScreen);
}

TEST_F(MainMenuTest, TheTitleScreenShowsOnTheFirstVisitOfARunOnly) {
    Launch(false);
    EXPECT_EQ(menu->menuMode(), MenuMode::TitleScreen);
    EXPECT_TRUE(Loaded("MainMenu"));
    OpenMenu();

    // Reloaded (as from the credits), the menu opens on its list.
    menu->QueueRoutine();
    menu->QueueRoutine();  // waits for the first reload, then runs
    // The count is static and so outlives the menu that queued the reloads, which the first of
    // them tears down. It falls to 0 when both have run.
    EXPECT_EQ(MainMenu::reloadsQueued(), 2);
    StepUntilIdle(1);
    EXPECT_EQ(MainMenu::reloadsQueued(), 0);
    // By now BuildMenu has run again, so menu is the component of the reloaded scene and not the
    // one that queued the reloads.
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->menuMode(), MenuMode::MainMenu);
    EXPECT_EQ(Active(), "MainMenu");

    // The return to the menu asking for the title screen.
    MainMenu::SetHasLoaded(false);
    // The flag is static and is read by the menu that this reload builds, so it has to be cleared
    // before the new menu comes up.
    menu->QueueRoutine();
    StepUntilIdle(1);
    EXPECT_EQ(menu->menuMode(), MenuMode::TitleScreen);
}

TEST_F(MainMenuTest, ContinueLeavesForTheGameSceneWithTheLoadFlagsSet) {
    Launch(true);
    OpenMenu();
    Tap(&InputSystem_Menu::confirm);
    // The flags are already set when the tap returns, well before the scene change, so they are in
    // place when "Game" loads.
    EXPECT_TRUE(LoadSlotReceiver::loadFromSlot());
    EXPECT_TRUE(LoadSlotReceiver::useSlot());
    EXPECT_FALSE(LoadSlotReceiver::newGame());
    EXPECT_EQ(toBlack->count, 1);
    StepSeconds(0.8f);
    EXPECT_TRUE(Loaded("MainMenu")) << "the fade runs its second first";
    StepUntilIdle();
    EXPECT_FALSE(Loaded("MainMenu"));
    // Continue removes the world behind the menu as well, whereas a new game keeps "Overworld"
    // loaded beside the intro.
    EXPECT_FALSE(Loaded("Overworld"));
    EXPECT_EQ(Active(), "Game");
}

TEST_F(MainMenuTest, NewGameWithoutASaveStartsTheIntroWithAFreshWorld) {
    Launch(false);
    // The flags are static and last from one road to the next, so a new game must clear them
    // itself. Starting from true makes a missed reset show.
    LoadSlotReceiver::SetLoadFromSlot(true);  // left over from an earlier road
    LoadSlotReceiver::SetUseSlot(true);
    OpenMenu();
    Tap(&InputSystem_Menu::confirm);
    EXPECT_FALSE(LoadSlotReceiver::loadFromSlot());
    EXPECT_FALSE(LoadSlotReceiver::useSlot());
    EXPECT_TRUE(LoadSlotReceiver::newGame());
    StepUntilIdle();
    EXPECT_FALSE(Loaded("MainMenu"));
    EXPECT_TRUE(Loaded("Overworld"));
    EXPECT_TRUE(Loaded("Cinematic"));
    EXPECT_EQ(Active(), "Cinematic");
    // The fade back in comes once the intro is up, though the menu that started it has gone.
    EXPECT_EQ(toBlack->count, 1);
    // The counter listens to the event asset and not to the menu, so it still hears a fade sent
    // after the menu scene has been unloaded.
    EXPECT_EQ(fromBlack->count, 1);
}

TEST_F(MainMenuTest, NewGameOverASaveWaitsForTheConfirmation) {
    Launch(true);
    const GlobalReferences* globals = GlobalReferences::instance();
    ASSERT_NE(globals, nullptr);
    // With a save present the menu asks through the trigger in GlobalReferences, not through one
    // from its layout, so that event is the one to count.
    EventCount asked(globals->newGameStartedTrigger.gameEventData.Get());
    OpenMenu();
    Select(kNewGame);
    Tap(&InputSystem_Menu::confirm);
    EXPECT_EQ(asked.count, 1);
    // Longer than the fade, so a game started without waiting for the answer would have left the
    // menu by now.
    StepSeconds(2);
    EXPECT_TRUE(Loaded("MainMenu"));
    EXPECT_FALSE(LoadSlotReceiver::newGame());

    // The receiver passes this on within the call: newGame is already true on the next line, with
    // no frame stepped between.
    GameEventManager::Invoke(confirmed, GameEventInfo{});
    EXPECT_TRUE(LoadSlotReceiver::newGame());
    StepUntilIdle();
    EXPECT_EQ(Active(), "Cinematic");
}

TEST_F(MainMenuTest, CreditsSwapTheMenuAndTheWorldForTheCreditsScene) {
    Launch(false);
    OpenMenu();
    Select(kCredits);
    Tap(&InputSystem_Menu::confirm);
    StepUntilIdle(1);
    EXPECT_FALSE(Loaded("MainMenu"));
    EXPECT_FALSE(Loaded("Overworld"));
    EXPECT_TRUE(Loaded("CreditsMenu"));
    EXPECT_EQ(toBlack->count, 0);
}

TEST_F(MainMenuTest, QuitEndsTheApplication) {
    Launch(false);
    OpenMenu();
    Select(kQuit);
    Tap(&InputSystem_Menu::confirm);
    EXPECT_TRUE(engine::Application::quitRequested());
    // Once a quit has been requested the runtime runs no more frames, so asking for ten leaves the
    // frame count where it was.
    const auto frames = runtime->time().frameCount;
    StepFrames(10);
    EXPECT_EQ(runtime->time().frameCount, frames);
}

TEST_F(MainMenuTest, OptionsSwitchTheCanvasAndTakeNoInputHere) {
    Launch(false);
    // Attached before OpenMenu, so it records two changes: from the title to the list, and from
    // the list to the options.
    veyran::testing::EventRecorder modes(menu->menuModeChangedEvent());
    OpenMenu();
    Select(2);
    Tap(&InputSystem_Menu::confirm);
    EXPECT_EQ(menu->menuMode(), MenuMode::Options);
    ASSERT_EQ(modes.count(), 2);
    EXPECT_EQ(modes.last(), MenuMode::Options);
    Tap(&InputSystem_Menu::moveDown);
    EXPECT_EQ(menu->menuIndex(), 2);
    // The selection was kept while the options showed, so the next move down goes from 2 to 3.
    menu->SetMenuMode(MenuMode::MainMenu);
    Tap(&InputSystem_Menu::moveDown);
    EXPECT_EQ(menu->menuIndex(), kCredits);
}

TEST_F(MainMenuTest, PauseChangesTheUserWhereTheTargetAllowsIt) {
    Launch(false);
    auto engagement = std::make_unique<FakeEngagement>();
    // Platform takes ownership in the next statement, so a plain pointer is kept to reach the
    // fake's fields afterwards.
    FakeEngagement* fake = engagement.get();
    Corvo::Common::Platform::Platform::SetUserEngagement(std::move(engagement));
    OpenMenu();
    Tap(&InputSystem_Menu::pause);
    EXPECT_EQ(fake->changes, 0);
    // The permission is asked for at each press: the same button that did nothing above now
    // changes the user, and the menu stays on its list.
    fake->canChange = true;
    Tap(&InputSystem_Menu::pause);
    EXPECT_EQ(fake->changes, 1);
    EXPECT_EQ(menu->menuMode(), MenuMode::MainMenu);
}

}  // namespace
