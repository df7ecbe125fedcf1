// The "MainMenu" scene: the title screen and the menu list over the overworld. The lead player
// drives it with the keyboard; a line in the log tells each screen and every move of the selection.

#include <string>
#include <vector>

#include "content/assets/menu_input.h"
#include "content/main_menu/new_game_question.h"
#include "content/options/options_rows.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/post_process_profile.h"
#include "engine/render/post_process_volume.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "engine/scenes/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/utility/global_references.h"
#include "player/input/input_system_menu.h"
#include "ui/frontend/main_menu.h"
#include "ui/frontend/main_menu_options.h"
#include "ui/menus/offset_grid_layout_group.h"
#include "ui/options/options_element_actions.h"

namespace veyran::content {
namespace {

constexpr const char* kButtons[] = {"Continue", "New Game", "Options", "Credits", "Quit"};

engine::GameObject* Element(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetParent(&parent.transform(), false);
    object->AddComponent<engine::RectTransform>();
    return object;
}

// Tells the run's log what the menu shows: each screen as it opens, the list with the selection in
// brackets (Continue in parentheses while no saved game exists) whenever either changes.
class MainMenuReport : public engine::Component {
public:
    void Watch(MainMenu* menu, std::vector<std::string> buttons) {
        _menu = menu;
        _buttons = std::move(buttons);
        menu->menuModeChangedEvent().AddListener(this, &MainMenuReport::ModeChanged);
    }

private:
    void ModeChanged(MainMenu::MenuMode mode) {
        switch (mode) {
            case MainMenu::MenuMode::TitleScreen:
                engine::Log::Message("Main menu: the title screen, \"Veyran\" v{}; confirm to go on",
                                     engine::Application::version());
                break;
            case MainMenu::MenuMode::MainMenu:
                engine::Log::Message("Main menu: the menu list");
                _shown.clear();
                break;
            case MainMenu::MenuMode::Options:
                engine::Log::Message("Main menu: the options screen");
                break;
        }
    }
    void LateUpdate() override {
        const MainMenu* menu = _menu.Get();
        if (!menu || menu->menuMode() != MainMenu::MenuMode::MainMenu) return;
        std::string line;
        for (int i = 0; i < menu->actionCount() && i < static_cast<int>(_buttons.size()); ++i) {
            std::string name = _buttons[i];
            if (i == 0 && !menu->canContinue()) name = "(" + name + ")";
            if (i == menu->menuIndex()) name = "[" + name + "]";
            line += (line.empty() ? "" : " ") + name;
        }
        if (line == _shown) return;
        _shown = line;
        engine::Log::Message("Main menu: {}", line);
    }

    engine::Ref<MainMenu> _menu;
    std::vector<std::string> _buttons;
    std::string _shown;
};

// The no to the new-game question, as the log tells it.
class NewGameDeclinedReport : public GameEventReceiver {
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override {
        GameEventReceiver::ReceiveEvent(payload);
        engine::Log::Message("Main menu: no new game; the saved game is kept");
    }
};

// Started as the first scene, the menu brings the world behind it itself, as the legal screens
// would have loaded both.
class OverworldBehindMenu : public engine::Component {
    void Start() override {
        if (engine::Scenes::GetSceneByName("Overworld")) return;
        Corvo::Common::Utility::SceneTransitionRequest request;
        request.loadScenes = {"Overworld"};
        Corvo::Common::Utility::SceneTransition::Transition(std::move(request));
    }
};

void BuildMainMenu(engine::Scene&) {
    engine::CreationBatch batch;  // receivers subscribe as they wake
    const GlobalReferences* globals = GlobalReferences::instance();
    engine::GameObject* root = engine::GameObject::Create("MainMenuCanvas");
    root->AddComponent<engine::Canvas>()->SetSortingOrder(400);  // under the fade overlay
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<OverworldBehindMenu>();

    MainMenu::Layout layout;
    // The action set and its pollers come before the menu, so the menu reads this frame's input.
    layout.inputSystem = MenuInput(*root);

    layout.titleScreenCanvas = Element(*root, "TitleScreen");
    layout.titleScreenCanvas->AddComponent<engine::Label>()->SetText("Veyran");
    layout.mainMenuCanvas = Element(*root, "Menu");
    layout.optionsMenuCanvas = Element(*root, "OptionsScreen");
    layout.optionsMenuCanvas->AddComponent<engine::Label>()->SetText("Options");
    // The screen itself stays awake beside the menu, so it sees the frame in which the menu enters
    // its Options mode; its rows start before the menu hides their canvas.
    auto* options = root->AddComponent<MainMenu_Options>();
    OptionsScreenParts optionsParts = BuildOptionsRows(*layout.optionsMenuCanvas, options);

    engine::GameObject* buttons = Element(*layout.mainMenuCanvas, "Buttons");
    layout.buttonList = buttons->AddComponent<OffsetGridLayoutGroup>();
    layout.buttonList->SetCellSize({320, 60});
    layout.buttonList->SetOffsetDistanceY(70);  // a stair of buttons
    for (const char* name : kButtons) {
        engine::GameObject* button = Element(*buttons, std::string(name) + "Button");
        engine::GameObject* picture = Element(*button, "Image");
        layout.images.push_back(picture->AddComponent<engine::Image>());
        picture->AddComponent<engine::Label>()->SetText(name);
        engine::GameObject* frame = Element(*button, "Selected");
        frame->AddComponent<engine::Label>()->SetText(name);
        layout.imageSelectors.push_back(frame);
        if (std::string(name) == "Quit") layout.quitButton = button;
    }
    layout.versionNumberText = Element(*layout.mainMenuCanvas, "Version")->AddComponent<engine::Label>();

    auto* profile = engine::Assets::Create<engine::PostProcessProfile>("MainMenuProfile");
    profile->AddSettings<engine::ColorGrading>();
    profile->AddSettings<engine::DepthOfField>();
    auto* volume =
        engine::GameObject::Create("MainMenuPostProcessing")->AddComponent<engine::PostProcessVolume>();
    volume->SetProfile(profile);
    layout.profiles = {profile};
    if (globals) {
        layout.fadeToBlackTrigger = globals->fadeToBlackTrigger;
        layout.fadeFromBlackTrigger = globals->fadeFromBlackTrigger;
    }

    auto* menu = root->AddComponent<MainMenu>();
    menu->SetLayout(layout);
    for (const engine::Ref<OptionsElement>& row : optionsParts.subpages.back().optionsElements)
        if (auto* back = dynamic_cast<OptionsElement_BackToMenu*>(row.Get())) back->SetMainMenu(menu);
    options->SetParentMainMenu(menu);
    std::vector<MainMenu_Options::Subpage> subpages;
    for (OptionsSubpage& subpage : optionsParts.subpages) {
        MainMenu_Options::Subpage entry;
        static_cast<OptionsSubpage&>(entry) = std::move(subpage);
        subpages.push_back(std::move(entry));
    }
    options->SetSubpages(std::move(subpages));
    options->SetDisplaySettings(optionsParts.qualitySetting, optionsParts.resolutionSetting);
    options->SetBackButton(optionsParts.backButton);
    AddOptionsReport(
        *root, optionsParts.subpageNames,
        [options] {
            return OptionsFocus{options->CanUpdate(), options->subPageIndex(), options->subpageSelected(),
                                options->optionIndex()};
        },
        [options] { return SubpagesOf(options->subpages()); });
    std::vector<std::string> names(std::begin(kButtons), std::end(kButtons));
    root->AddComponent<MainMenuReport>()->Watch(menu, names);
    // New Game over a saved game asks first (the global references' new-game trigger): only its yes
    // starts the new game; its no leaves the menu, and the save, as they were.
    using Corvo::Common::GameEvents::GameEventData;
    auto* start = root->AddComponent<EventReceiver_StartNewGame>();
    start->SetGameEvent(engine::Assets::Find<GameEventData>(kNewGameConfirmed));
    start->SetMainMenu(menu);
    root->AddComponent<NewGameDeclinedReport>()->SetGameEvent(
        engine::Assets::Find<GameEventData>(kNewGameDeclined));
}

const engine::SceneRegistrar kMainMenu("MainMenu", &BuildMainMenu);

}  // namespace
}  // namespace veyran::content
