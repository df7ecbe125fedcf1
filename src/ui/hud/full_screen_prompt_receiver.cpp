/*
 * Runs the base receiver's handling first, then hands the payload's two strings to
 * FullScreenPromptUI::OpenUI, which drops them while a prompt is open.
 */
#include "ui/hud/full_screen_prompt_receiver.h"

#include "player/actor/actor_player.h"
#include "ui/hud/full_screen_prompt_ui.h"

void FullScreenPromptReceiver::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    FullScreenPromptUI::OpenUI(Actor_Player::leadPlayer(), payload.GetString("Title"),
                               payload.GetString("Text"));
}
