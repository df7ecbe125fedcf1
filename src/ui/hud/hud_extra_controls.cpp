/*
 * Fills the row from a template and records each instance it makes. ClearControls works from that
 * record and not from the row's children, so anything else placed under the row stays.
 */
#include "ui/hud/hud_extra_controls.h"

#include <utility>

#include "engine/runtime/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "ui/hud/hud_extra_control_element.h"

void HUD_ExtraControls::AddControl(engine::Sprite* icon, std::string text) {
    engine::GameObject* row = _controlsParent.Get();
    const engine::Prefab* controlTemplate = _controlElementPrefab.Get();
    if (!row || !controlTemplate) {
        engine::Log::Error(
            "HUD_ExtraControls on \"{}\": the control \"{}\" needs a row and a control template; "
            "it is not shown.",
            gameObject().name(), text);
        return;
    }
    engine::GameObject* control = engine::Instantiate(*controlTemplate, row->transform().position(),
                                                      row->transform().rotation(), &row->transform());
    // The text is moved in just one of the two branches, after its last use in the error message
    // above.
    if (HUD_ExtraControlElement* element = control->GetComponent<HUD_ExtraControlElement>()) {
        element->Populate(icon, std::move(text));
    } else {
        if (engine::Image* image = control->GetComponentInChildren<engine::Image>()) image->SetSprite(icon);
        if (engine::RichTextLabel* label = control->GetComponentInChildren<engine::RichTextLabel>())
            label->SetText(std::move(text));
    }
    // Recorded even when the instance had no image or label to fill, so that ClearControls can
    // still remove it.
    _controlElements.emplace_back(control);
}

void HUD_ExtraControls::ClearControls() {
    // A control may have been destroyed elsewhere in the meantime, hence the check on each
    // reference.
    for (const engine::Ref<engine::GameObject>& control : _controlElements)
        if (engine::GameObject* live = control.Get()) engine::DestroyImmediate(live);
    _controlElements.clear();
}
