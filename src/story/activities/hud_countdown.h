#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rich_text_label.h"
#include "ui/hud/hud_element.h"

// The scooter race's start countdown: shown while a race runs; "3", "2", "1", then the start word
// for the second after the count passes zero.
class HUD_Countdown : public HUD_Element {
public:
    bool CanDisplay() const override;

    void SetNumberText(engine::RichTextLabel* label) { _numberText = label; }
    void SetStartText(engine::GameObject* startText) { _startText = startText; }

protected:
    void Update() override;

private:
    engine::Ref<engine::RichTextLabel> _numberText;
    engine::Ref<engine::GameObject> _startText;  // shows the start word
};
