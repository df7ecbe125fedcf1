#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/sprite.h"
#include "ui/hud/hud_element.h"

// The HUD's row of extra button hints (an icon and a text each), filled by whatever currently offers
// the player something to press.
class HUD_ExtraControls : public HUD_Element {
public:
    // ---- Commands ---------------------------------------------------------------------------------
    // Appends one control element to the row: an instance of the control template under the row,
    // filled through its HUD_ExtraControlElement (a template without one shows `icon` on its first
    // image and `text` on its first label). Without a row or a template it logs an error and adds
    // nothing.
    void AddControl(engine::Sprite* icon, std::string text);
    void ClearControls();  // removes, now, every control element added to the row

    // ---- Queries ----------------------------------------------------------------------------------
    const std::vector<engine::Ref<engine::GameObject>>& controls() const {
        return _controlElements;
    }  // order added

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRow(engine::GameObject* row) { _controlsParent = row; }
    void SetControlTemplate(const engine::Prefab* controlTemplate) {
        _controlElementPrefab = controlTemplate;
    }

private:
    engine::Ref<engine::GameObject> _controlsParent;          // the control elements are placed under it
    engine::Ref<const engine::Prefab> _controlElementPrefab;  // one control element: an image and a label
    std::vector<engine::Ref<engine::GameObject>> _controlElements;
};
