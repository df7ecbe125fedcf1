#pragma once

#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "story/missions/mission_data.h"
#include "ui/options/options_element_activate.h"

class MainMenu;
class MainMenu_Options;

// The rows that act instead of holding a value.

// Opens the controller-layout sub-page: on the main menu's screen with the rows keeping the focus,
// on the pause menu's page through its host.
class OptionsElement_Controller : public OptionsElement_Activate {
public:
    static constexpr int kControllerSubpage = 1;
    void Activate() override;
    void SetMainMenuOptions(MainMenu_Options* options);

private:
    engine::Ref<MainMenu_Options> _mainMenuOptions;
};

// The controller-layout sub-page's way out: back (not select) makes sub-page 0 current again, by
// the same two routes; the screen then moves the focus to the list as for any back.
class OptionsElement_ControllerBack : public OptionsElement_Activate {
public:
    void ReceiveBack() override;
    void SetMainMenuOptions(MainMenu_Options* options);

private:
    engine::Ref<MainMenu_Options> _mainMenuOptions;
};

// Skips the tutorial: completes each of its missions in list order, then runs the triggers.
class OptionsElement_Tutorial : public OptionsElement_Activate {
public:
    void Activate() override;
    void SetTutorialMissions(std::vector<engine::Ref<MissionData>> missions) {
        _tutorialMissions = std::move(missions);
    }
    void SetTriggers(std::vector<Corvo::Common::GameEvents::GameEventTrigger> triggers) {
        _triggers = std::move(triggers);
    }

private:
    std::vector<engine::Ref<MissionData>> _tutorialMissions;
    std::vector<Corvo::Common::GameEvents::GameEventTrigger> _triggers;
};

// The main menu's options row back to the menu list: selecting it, or only hovering it, leaves the
// options and stores them.
class OptionsElement_BackToMenu : public OptionsElement {
public:
    void ReceiveSelect() override { Leave(); }
    void GainHover() override { Leave(); }
    void SetMainMenu(MainMenu* menu);

private:
    void Leave();
    engine::Ref<MainMenu> _mainMenu;
};

// The pause menu's row back to the main menu: hovering it runs its triggers (the quit question).
class OptionsElement_QuitToMenu : public OptionsElement {
public:
    void GainHover() override;
    void SetTriggers(std::vector<Corvo::Common::GameEvents::GameEventTrigger> triggers) {
        _triggers = std::move(triggers);
    }

private:
    std::vector<Corvo::Common::GameEvents::GameEventTrigger> _triggers;
};
