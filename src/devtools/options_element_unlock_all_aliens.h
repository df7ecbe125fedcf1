#pragma once

#include "foundation/gameevents/game_event_trigger.h"
#include "ui/options/options_element_activate.h"

// The debug menu row that unlocks and enables every form of the lead player, then closes the menu.
class OptionsElement_UnlockAllAliens : public OptionsElement_Activate {
public:
    // With at least one player: unlocks and enables every form of the first player's form list.
    // Then fires the close-menu trigger with its delay, also when there is no player.
    void Activate() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCloseMenuEvent(Corvo::Common::GameEvents::GameEventTrigger trigger) { _closeMenuEvent = trigger; }

private:
    Corvo::Common::GameEvents::GameEventTrigger _closeMenuEvent;
};
