/*
 * Carries out the option rows that trigger an action: switching sub-pages, completing tutorial
 * missions, leaving the options and running event triggers.
 */
#include "ui/options/options_element_actions.h"

#include "story/missions/missions.h"
#include "ui/frontend/main_menu.h"
#include "ui/frontend/main_menu_options.h"
#include "ui/menus/game_menu_options.h"
#include "ui/options/game_options.h"

namespace {
void OpenSubpage(MainMenu_Options* mainMenuOptions, GameMenu_Options* host, int index) {
    // The main menu's options win if both are set; with neither, nothing happens.
    if (mainMenuOptions)
        mainMenuOptions->SetSubpageIndex(index);
    else if (host)
        host->SetSubpage(index);
}

void RunAll(const std::vector<Corvo::Common::GameEvents::GameEventTrigger>& triggers) {
    for (const Corvo::Common::GameEvents::GameEventTrigger& trigger : triggers) trigger.Trigger(true);
}
}  // namespace

void OptionsElement_Controller::SetMainMenuOptions(MainMenu_Options* options) {
    _mainMenuOptions = options;
}
void OptionsElement_Controller::Activate() {
    OpenSubpage(_mainMenuOptions.Get(), parentOptionsMenu(), kControllerSubpage);
}

void OptionsElement_ControllerBack::SetMainMenuOptions(MainMenu_Options* options) {
    _mainMenuOptions = options;
}
void OptionsElement_ControllerBack::ReceiveBack() {
    OpenSubpage(_mainMenuOptions.Get(), parentOptionsMenu(), 0);
}

void OptionsElement_Tutorial::Activate() {
    // Empty references in the list are skipped, and the triggers run even if no mission was
    // completed.
    for (const engine::Ref<MissionData>& mission : _tutorialMissions)
        if (MissionData* data = mission.Get()) Missions::CompleteMission(data);
    RunAll(_triggers);
}

void OptionsElement_BackToMenu::SetMainMenu(MainMenu* menu) {
    _mainMenu = menu;
}
void OptionsElement_BackToMenu::Leave() {
    if (MainMenu* menu = _mainMenu.Get()) menu->SetMenuMode(MainMenu::MenuMode::MainMenu);
    // Saves even when no main menu is set. As hovering and selecting both lead here, hovering the
    // row and then selecting it saves twice.
    GameOptions::Save();
}

void OptionsElement_QuitToMenu::GainHover() {
    // Nothing remembers an earlier hover, so the triggers run again each time the row gains it.
    RunAll(_triggers);
}
