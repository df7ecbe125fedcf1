// The "GameMenu" scene: the pause menu, loaded additively over the frozen game when a player pauses
// and unloaded when the menu closes. Its Options tab holds the option rows; the other tabs are plain carousel
// pages for now. The menu's quit button (F on the keyboard) takes the game back to the main menu.

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "content/assets/ui_element.h"
#include "content/options/options_rows.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_menu.h"
#include "ui/hud/hud.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/game_menu_options.h"
#include "ui/menus/game_menu_page.h"

namespace veyran::content {
namespace {

constexpr const char* kPages[] = {"Map", "Forms", "Inventory", "Stats", "Options"};
constexpr float kHeaderWidth = 0.14f;  // of the canvas width, per tab
constexpr const char* kQuitHint = "F: quit to the main menu";

// The way back to the main menu: the lead player's quit button, while the menu is open and no popup
// is up, asks for the shared return once. Only a run that started at the splash screen has a main
// menu to go back to; elsewhere the hint stays hidden and a press is refused with a warning.
class GameMenuQuit : public engine::Component {
private:
    void Start() override {
        _menu = GetComponent<GameMenu>();
        // A menu already closing goes back to the game; a return begun then would race its fade.
        if (GameMenu* menu = _menu.Get()) menu->closeEvent().AddListener(this, &GameMenuQuit::Closing);
    }
    void Closing() { _closing = true; }
    void Update() override {
        const GameMenu* menu = _menu.Get();
        if (_asked || _closing || !menu || !GameMenu::open() || HUD::currentPopup()) return;
        const InputSystem_Menu* buttons = MenuActions(menu->input());
        if (!buttons || !buttons->quit.onDown()) return;
        GlobalReferences* globals = GlobalReferences::instance();
        if (!globals || !globals->quitToMainMenuEvent) {
            engine::Log::Error(
                "Game menu: the global references' quit event is not loaded; the quit is ignored.");
            return;
        }
        if (!Quitting::canQuit()) {
            engine::Log::Warning(
                "Game menu: this run did not start at the splash screen, so there is no main menu to go back "
                "to; the quit is ignored.");
            return;
        }
        _asked = true;
        engine::Log::Message("Game menu: quit to the main menu");
        Corvo::Common::GameEvents::GameEventInfo payload;
        payload.PutBool("titleScreen", false);
        Corvo::Common::GameEvents::GameEventManager::Invoke(globals->quitToMainMenuEvent.Get(), payload);
    }

    engine::Ref<GameMenu> _menu;
    bool _closing = false;
    bool _asked = false;  // one return per menu
};

// The "Options" tab: the shipped option rows, stored when the menu closes.
GameMenuPage* BuildOptionsPage(engine::RectTransform& pageRoot) {
    auto* page = pageRoot.gameObject().AddComponent<GameMenu_Options>();
    OptionsScreenParts parts = BuildOptionsRows(pageRoot.gameObject(), nullptr);
    std::vector<GameMenu_Options::Subpage> subpages;
    for (OptionsSubpage& subpage : parts.subpages) {
        GameMenu_Options::Subpage entry;
        static_cast<OptionsSubpage&>(entry) = std::move(subpage);
        subpages.push_back(std::move(entry));
    }
    page->SetSubpages(std::move(subpages));
    page->SetDisplaySettings(parts.qualitySetting, parts.resolutionSetting);
    AddOptionsReport(
        pageRoot.gameObject(), parts.subpageNames,
        [page] {
            const GameMenu* menu = page->parentGameMenu();
            return OptionsFocus{menu && menu->currentPage() == page, page->subPageIndex(),
                                page->subpageSelected(), page->optionIndex()};
        },
        [page] { return SubpagesOf(page->subpages()); });
    return page;
}

void BuildGameMenu(engine::Scene&) {
    engine::GameObject* root = engine::GameObject::Create("GameMenuCanvas");
    GameMenu::Layout layout;
    layout.canvas = root->AddComponent<engine::Canvas>();
    layout.canvas->SetSortingOrder(500);  // over the HUDs, under the fade overlay
    layout.canvasTransform = root->AddComponent<engine::RectTransform>();
    layout.pagesScaler = root->AddComponent<engine::CanvasScaler>();

    engine::RectTransform* background = UIElement(*root, "Background", {0.5f, 0.5f}, {0.5f, 0.5f});
    layout.bgCanvas = background->gameObject().AddComponent<engine::Canvas>();

    engine::RectTransform* header = UIElement(*root, "Header", {0, 0.88f}, {1, 1});
    header->gameObject().AddComponent<engine::Canvas>();
    layout.headerScaler = header->gameObject().AddComponent<engine::CanvasScaler>();
    const float firstTab = 0.5f - kHeaderWidth * static_cast<float>(std::size(kPages)) / 2;
    for (size_t i = 0; i < std::size(kPages); ++i) {
        const std::string name = kPages[i];
        const float left = firstTab + kHeaderWidth * static_cast<float>(i);
        engine::RectTransform* tab =
            UIElement(header->gameObject(), "Header" + name, {left, 0}, {left + kHeaderWidth, 1});
        auto* label = tab->gameObject().AddComponent<engine::Label>();
        label->SetText(name);
        layout.headerTransforms.push_back(tab);
        layout.headerTexts.push_back(label);

        engine::RectTransform* pageRoot = UIElement(*root, "Page" + name, {0, 0}, {1, 0.88f});
        pageRoot->gameObject().SetActive(false);  // shown when the menu initialises it
        // Waits for GameMenu_Map: the "Map" tab's page (the points of interest and map markers).
        // Waits for GameMenu_Aliens: the "Forms" tab's page.
        // Waits for GameMenu_Inventory: the "Inventory" tab's page.
        // Waits for GameMenu_Stats: the "Stats" tab's page.
        GameMenuPage* page = nullptr;
        if (name == "Options")
            page = BuildOptionsPage(*pageRoot);
        else
            page = pageRoot->gameObject().AddComponent<GameMenuPage>();
        page->SetPageParent(pageRoot);
        layout.pages.push_back(page);
    }
    layout.headerSelectionTransform = UIElement(header->gameObject(), "HeaderSelection", {0, 0}, {0, 0});

    engine::RectTransform* tutorial = UIElement(*root, "Tutorial", {0.2f, 0.2f}, {0.8f, 0.8f});
    tutorial->gameObject().AddComponent<engine::Label>()->SetText(
        "Tab between the pages; back returns to the game.");
    tutorial->gameObject().SetActive(false);
    layout.tutorialRoot = &tutorial->gameObject();

    engine::RectTransform* quitHint = UIElement(*root, "QuitHint", {0.02f, 0.02f}, {0.4f, 0.08f});
    quitHint->gameObject().AddComponent<engine::Label>()->SetText(kQuitHint);
    quitHint->gameObject().SetActive(Quitting::canQuit());

    if (const GlobalReferences* globals = GlobalReferences::instance())
        layout.resumeEvent = globals->closeGameMenuTrigger.gameEventData.Get();
    root->AddComponent<GameMenu>()->SetLayout(layout);
    root->AddComponent<GameMenuQuit>();
}

const engine::SceneRegistrar kGameMenu("GameMenu", &BuildGameMenu);

}  // namespace
}  // namespace veyran::content
