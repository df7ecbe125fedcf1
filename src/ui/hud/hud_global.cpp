/*
 * Links the screen-wide widgets to the player HUDs through HUD's static init event, to which Awake
 * subscribes. SetActive switches the canvas alone, leaving the game object and its subscription as
 * they are.
 */
#include "ui/hud/hud_global.h"

#include "engine/scene/game_object.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_element.h"

void HUD_Global::AssignGlobalHud(HUD* hud) {
    if (hud) hud->SetGlobalHud(this);
}

void HUD_Global::SetActive(bool active) {
    if (engine::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(active);
}

std::vector<HUD_Element*> HUD_Global::hudElements() const {
    std::vector<HUD_Element*> elements;
    gameObject().GetComponentsInChildren<HUD_Element>(elements);
    return elements;
}

// The event drops the listener by itself once this component is destroyed.
void HUD_Global::Awake() {
    HUD::initEvent().AddListener(this, &HUD_Global::AssignGlobalHud);
}
