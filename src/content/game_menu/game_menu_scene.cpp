// The "GameMenu" scene: the pause menu, loaded additively over the frozen game when a player pauses
// and unloaded when the menu closes. Its pages are plain carousel pages for now, one per tab.

#include <iterator>
#include <string>

#include "content/assets/ui_element.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/utility/global_references.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/game_menu_page.h"

namespace veyran::content {
namespace {

constexpr const char* kPages[] = {"Map", "Forms", "Inventory", "Stats", "Options"};
constexpr float kHeaderWidth = 0.14f;  // of the canvas width, per tab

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
        auto* page = pageRoot->gameObject().AddComponent<GameMenuPage>();
        page->SetPageParent(pageRoot);
        layout.pages.push_back(page);
    }
    layout.headerSelectionTransform = UIElement(header->gameObject(), "HeaderSelection", {0, 0}, {0, 0});

    engine::RectTransform* tutorial = UIElement(*root, "Tutorial", {0.2f, 0.2f}, {0.8f, 0.8f});
    tutorial->gameObject().AddComponent<engine::Label>()->SetText(
        "Tab between the pages; back returns to the game.");
    tutorial->gameObject().SetActive(false);
    layout.tutorialRoot = &tutorial->gameObject();

    if (const GlobalReferences* globals = GlobalReferences::instance())
        layout.resumeEvent = globals->closeGameMenuTrigger.gameEventData.Get();
    root->AddComponent<GameMenu>()->SetLayout(layout);
}

const engine::SceneRegistrar kGameMenu("GameMenu", &BuildGameMenu);

}  // namespace
}  // namespace veyran::content
