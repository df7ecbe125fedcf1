/*
 * Links the hero's pause button to the receiver that answers it, and logs the menu's changes. Both
 * ends fetch one event by name, so either may be built first. The report polls each frame and
 * compares what it finds with the state it kept from the frame before.
 */
#include "content/game_menu/game_menu_report.h"

#include <string>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_behaviour.h"
#include "ui/menus/actor_game_menu.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/game_menu_page.h"
#include "ui/menus/game_menu_receiver.h"
#include "ui/menus/pause_receiver.h"

namespace veyran::content {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventTrigger;

namespace {

GameEventData* OpenGameMenuEvent() {
    constexpr const char* kName = "GameMenu/Open";
    if (auto* event = engine::Assets::Find<GameEventData>(kName)) return event;
    return engine::Assets::Create<GameEventData>(kName);
}

// Null until the menu scene has built its canvas, so the opening is told only once there is a page
// to name.
GameMenu* OpenMenu() {
    engine::GameObject* canvas = engine::GameObject::Find("GameMenuCanvas");
    return canvas ? canvas->GetComponent<GameMenu>() : nullptr;
}

// The page's name is its root's, less the "Page" the menu scene puts before it.
std::string PageName(const GameMenu& menu) {
    const GameMenuPage* page = menu.currentPage();
    if (!page) return "(none)";
    std::string name = page->gameObject().name();
    // Searching back from position 0 can match only at the start: "PageOptions" gives "Options",
    // and a name without the prefix stays whole.
    return name.rfind("Page", 0) == 0 ? name.substr(4) : name;
}

}  // namespace

void GameMenuReport::Update() {
    // Open from the first frame of the opening; the menu itself comes in with its scene.
    const GameMenu* menu = GameMenu::open() ? OpenMenu() : nullptr;
    const bool open = menu != nullptr;
    const int page = menu ? menu->currentPageIndex() : -1;
    // The opening line already names the page, so this branch comes first; otherwise the change
    // from -1 to 0, say, would be told as a page turn.
    if (open && !_open)
        engine::Log::Message("Game menu: open on the page \"{}\"; paused {}", PageName(*menu),
                             PauseReceiver::paused());
    else if (open && page != _page)
        engine::Log::Message("Game menu: the page \"{}\"", PageName(*menu));
    else if (!open && _open)
        engine::Log::Message("Game menu: closed; paused {}", PauseReceiver::paused());
    _open = open;
    _page = page;
}

void AddHeroGameMenu(engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
    auto* button = hero.AddComponent<Actor_GameMenu>();
    Actor_GameMenu::Triggers triggers;
    // Without the global references the pause trigger keeps its default, while the menu trigger
    // below is still filled in.
    if (const GlobalReferences* globals = GlobalReferences::instance())
        triggers.pauseGame = globals->pauseGameTrigger;
    triggers.gameMenu = GameEventTrigger(OpenGameMenuEvent());
    triggers.gameMenu.ints.push_back({"Player", 0});
    button->SetTriggers(triggers);
    behaviours.push_back(button);
}

void BuildGameMenuReceiver() {
    engine::CreationBatch batch;  // the receiver subscribes as it wakes
    engine::GameObject* object = engine::GameObject::Create("Game menu");
    // The event must be set before the batch ends, or the receiver would wake with nothing to
    // subscribe to.
    object->AddComponent<GameMenuReceiver>()->SetGameEvent(OpenGameMenuEvent());
    object->AddComponent<GameMenuReport>();
}

}  // namespace veyran::content
