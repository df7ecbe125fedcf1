/*
 * Passes the icon and the text on independently, so either target works without the other.
 */
#include "ui/hud/hud_extra_control_element.h"

#include <utility>

void HUD_ExtraControlElement::Populate(engine::Sprite* icon, std::string text) {
    if (engine::Image* image = _icon.Get()) image->SetSprite(icon);
    if (engine::RichTextLabel* label = _text.Get()) label->SetText(std::move(text));
}
