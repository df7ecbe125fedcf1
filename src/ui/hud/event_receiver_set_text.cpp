/*
 * Passes the "Id" string of a received event to SetText, which switches the label's object on
 * before writing, and only then lets the base receiver handle the event.
 */
#include "ui/hud/event_receiver_set_text.h"

void EventReceiver_SetText::Awake() {
    GameEventReceiver::Awake();
    if (engine::GameObject* prompt = _changeUserText.Get()) prompt->SetActive(false);
    gameObject().SetActive(false);
}

void EventReceiver_SetText::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    SetText(payload.GetString("Id"));
    GameEventReceiver::ReceiveEvent(payload);
}

void EventReceiver_SetText::SetText(const std::string& text) {
    engine::RichTextLabel* label = _text.Get();
    if (!label) return;
    label->gameObject().SetActive(true);
    label->SetText(text);
}
