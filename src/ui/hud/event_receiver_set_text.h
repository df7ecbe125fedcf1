#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/gameevents/game_event_receiver.h"

// Shows the text a send carries as "Id" on a label (the signed-in user's name on the title screen).
// The receiver's own object is switched off when it is created; it still hears its event.
class EventReceiver_SetText : public GameEventReceiver {
public:
    void Awake() override;  // base (subscribes), hides the change-user prompt, then its own object
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;
    // Shows the label's object with `text`; without a label nothing happens.
    void SetText(const std::string& text);

    // ---- Authoring (before the component wakes) ---------------------------------------------------
    void SetLabel(engine::RichTextLabel* label) { _text = label; }
    void SetChangeUserText(engine::GameObject* prompt) { _changeUserText = prompt; }

private:
    engine::Ref<engine::RichTextLabel> _text;
    engine::Ref<engine::GameObject> _changeUserText;  // may be none
};
