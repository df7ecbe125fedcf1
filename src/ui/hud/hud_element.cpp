/*
 * Holds on to the first parent HUD it is given and looks the actor up through it at each call, so
 * a change of actor needs no update here.
 */
#include "ui/hud/hud_element.h"

#include "ui/hud/hud.h"

void HUD_Element::Initialize(HUD& parentHud) {
    if (!_parentHud) _parentHud = &parentHud;
}

HUD* HUD_Element::parentHud() const {
    return _parentHud.Get();
}

Actor* HUD_Element::currentActor() const {
    HUD* hud = _parentHud.Get();
    return hud ? hud->currentActor() : nullptr;
}

void HUD_Element::Update() {
    engine::GameObject* parentObject = _parentObject.Get();
    if (!parentObject) return;
    const bool show = CanDisplay();
    if (show != parentObject->activeSelf()) parentObject->SetActive(show);
}
