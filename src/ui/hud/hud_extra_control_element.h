#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/sprite.h"

// One button hint of the extra controls row: on the hint's template, it names the image and the
// label the hint is shown with.
class HUD_ExtraControlElement : public engine::Component {
public:
    // The icon's picture and the text; a missing image or label is skipped.
    void Populate(engine::Sprite* icon, std::string text);

    // ---- Authoring --------------------------------------------------------------------------------
    void SetIcon(engine::Image* icon) { _icon = icon; }
    void SetText(engine::RichTextLabel* text) { _text = text; }

private:
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::RichTextLabel> _text;
};
