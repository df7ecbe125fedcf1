#pragma once

#include "ui/hud/hud_element.h"

// The notice that the world is catching up: shown exactly while region streaming holds game time
// still to load a region right next to a player.
class HUD_EmergencyLoading : public HUD_Element {
public:
    static constexpr const char* kFreezeTag = "Emergency load";

    bool CanDisplay() const override;  // a held game-time freeze is tagged "Emergency load"
};
