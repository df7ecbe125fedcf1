#pragma once

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/hud_element.h"

// The form panel of a player's HUD: the current form, its health bar, its abilities and the
// quick-switch slots. So far only what the HUD itself calls: the health-bar group goes with the
// HUD when the HUD is shown or hidden.
class HUD_Alien : public HUD_Element {
public:
    // Shows or hides the health-bar group's object; nothing without one.
    void SetActive(bool active) {
        if (engine::RectTransform* group = _hpBarParent.Get()) group->gameObject().SetActive(active);
    }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetHpBarParent(engine::RectTransform* group) { _hpBarParent = group; }

private:
    engine::Ref<engine::RectTransform> _hpBarParent;  // the health-bar group
};
